// RoomViewer: the room file ("data/rooms/%s.xml"): reading a scene, writing it back, and the count of items
// to find read on its own.
//
// <Room background_path="..." music_path="..." items_needed="5" flashlight_mode="false" diff_mode="false">
//     <Item .../>                              scene items; item_type picks the kind (none: a plain item)
//     <Silhouettes> <Item .../> </Silhouettes> the sidebar silhouettes of bonus items
//     <Particle path="x.psi" layer="1" animated=""/>
// </Room>
//
// Reading is lenient: a missing attribute leaves the field as it was, numbers go through atoi, flags are on
// only for the exact text "true", and nothing is reported.
#include <cstdlib>

#include "MacFile.h"
#include "app/ImageLoadBatch.h"
#include "app/VexaAppBase.h"
#include "display/DDImage.h"
#include "data/XMLParser.h"
#include "graphics/Image.h"
#include "items/Item.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "model/RoomListener.h"
#include "room/RoomRules.h"
#include "room/RoomViewer.h"
#include "xmlwriter/XMLWriter.h"

namespace GameScreens
{
namespace
{
// Updates a particle system is run before the room is first shown, so that its effect is in full flow.
constexpr int kParticlePreRun = 2000;

std::string Attribute(Vexa::XMLElement* element, const char* name)
{
    const auto it = element->mAttributes.find(name);
    return it != element->mAttributes.end() ? it->second : std::string();
}

// Reads events up to the next start tag of that name; false at the end of the input.
bool FindStartTag(Vexa::XMLParser& parser, Vexa::XMLElement& element, const char* name)
{
    while (parser.NextElement(&element))
        if (element.mType == Vexa::XMLElement::TYPE_START && element.mValue == name)
            return true;
    return false;
}
} // namespace

bool RoomViewer::HasAttribute(Vexa::XMLElement* element, std::string name)
{
    return element != nullptr && element->mAttributes.find(name) != element->mAttributes.end();
}

GameItems::Item* RoomViewer::CreateNewItem(Vexa::XMLElement* element)
{
    const std::string kind = Attribute(element, "item_type");
    GameItems::Item* item = RoomRules::NewItem(kind, mGameState);
    if (RoomRules::IsBonusKind(kind))
        mBonusItems.push_back(item);
    return item;
}

// ---- Reading ----

void RoomViewer::ParseXML(std::string path)
{
    // Items that show the same picture each rebuild their own copy of it from one decoding.
    Vexa::ImageLoadBatch pictures;
    mRoomPath = path;
    Vexa::XMLParser parser;
    const std::string file = DataFilePath(path);
    if (!file.empty() && parser.OpenFile(file) && !parser.HasFailed())
    {
        ResetRoom();
        Vexa::XMLElement element;
        const bool found = FindStartTag(parser, element, "Room");
        if (parser.HasFailed())
            return;
        if (found)
        {
            if (HasAttribute(&element, "items_needed"))
                mItemsNeeded = std::atoi(Attribute(&element, "items_needed").c_str());
            if (HasAttribute(&element, "music_path"))
            {
                mMusicPath = Attribute(&element, "music_path");
                if (!mMusicPath.empty())
                    mMusicId = mListener->GetMusicID(mMusicPath);
            }
            if (HasAttribute(&element, "background_path"))
            {
                mBackgroundPath = Attribute(&element, "background_path");
                mBackgroundPicture = Vexa::gVexaAppBase->GetDataImage(mBackgroundPath);
                CheckBGPicture();
            }
            if (HasAttribute(&element, "flashlight_mode"))
                mFlashlightMode = Attribute(&element, "flashlight_mode") == "true";
            if (HasAttribute(&element, "diff_mode"))
                mDiffMode = Attribute(&element, "diff_mode") == "true";
        }
        while (parser.NextElement(&element))
        {
            if (element.mType == Vexa::XMLElement::TYPE_END && element.mValue == "Room")
                break;
            if (element.mType != Vexa::XMLElement::TYPE_START)
                continue;
            if (element.mValue == "Item")
            {
                GameItems::Item* item = CreateNewItem(&element);
                item->ParseXML(&parser, &element);
                mItems.push_back(item);
            }
            else if (element.mValue == "Silhouettes")
                ParseSilhouttes(&parser, &element);
            else if (element.mValue == "Particle")
                ParseParticle(&parser, &element);
        }
    }
    SetHiddenItems();
}

void RoomViewer::ParseSilhouttes(Vexa::XMLParser* parser, Vexa::XMLElement* element)
{
    if (parser == nullptr || element == nullptr)
        return;
    while (parser->NextElement(element))
    {
        if (element->mType == Vexa::XMLElement::TYPE_END && element->mValue == "Silhouettes")
            break;
        if (element->mType != Vexa::XMLElement::TYPE_START || element->mValue != "Item")
            continue;
        GameItems::Item* item = CreateNewItem(element);
        item->ParseXML(parser, element);
        item->SetShade(0);
        mSilhouettes.push_back(item);
    }
}

void RoomViewer::ParseParticle(Vexa::XMLParser* parser, Vexa::XMLElement* element)
{
    if (parser == nullptr || element == nullptr || element->mValue != "Particle")
        return;
    const std::string path = Attribute(element, "path");
    const int layer = std::atoi(Attribute(element, "layer").c_str());
    if (path.empty())
        return;
    std::vector<std::string>& paths = layer == 2 ? mParticlePaths2 : mParticlePaths1;
    std::vector<Kelv::kelvParticleSystem*>& systems = layer == 2 ? mParticleLayer2 : mParticleLayer1;
    paths.push_back(path);
    auto* system = new Kelv::kelvParticleSystem(DataFilePath(path).c_str(), nullptr, 20.0f, true);
    systems.push_back(system);
    if (HasAttribute(element, "animated"))
        system->Play(3);
    else
        system->Fire();
    for (int i = 0; i < kParticlePreRun; ++i)
        system->Update(0.01f);
}

int RoomViewer::GetNumHiddenItems(std::string path)
{
    Vexa::XMLParser parser;
    const std::string file = DataFilePath(path);
    if (file.empty() || !parser.OpenFile(file) || parser.HasFailed())
        return -1;
    Vexa::XMLElement element;
    const bool found = FindStartTag(parser, element, "Room");
    if (parser.HasFailed() || !found)
        return -1;
    const auto it = element.mAttributes.find("items_needed");
    if (it == element.mAttributes.end())
        return -1;
    return std::atoi(it->second.c_str());
}

// ---- Writing ----

void RoomViewer::SaveXML(std::string path)
{
    // Written where reading the same path finds it: a room path is relative to the data folder.
    Vexa::XMLWriter writer;
    if (!writer.OpenFile(Mac_WritePath(path)) || writer.HasFailed())
        return;
    mRoomPath = path;
    writer.StartElement("Room");
    writer.WriteAttribute("background_path", mBackgroundPath);
    writer.WriteAttribute("music_path", mMusicPath);
    writer.WriteAttribute("items_needed", mItemsNeeded);
    writer.WriteAttribute("flashlight_mode", std::string(mFlashlightMode ? "true" : "false"));
    writer.WriteAttribute("diff_mode", std::string(mDiffMode ? "true" : "false"));
    for (GameItems::Item* item : mItems)
        if (item != nullptr)
            item->SaveXML(&writer);
    if (!mSilhouettes.empty())
    {
        writer.StartElement("Silhouettes");
        for (GameItems::Item* silhouette : mSilhouettes)
            if (silhouette != nullptr)
                silhouette->SaveXML(&writer);
        writer.StopElement();
    }
    const struct
    {
        const std::vector<std::string>& mPaths;
        const std::vector<Kelv::kelvParticleSystem*>& mSystems;
        const char* mLayer;
    } layers[] = {{mParticlePaths1, mParticleLayer1, "1"}, {mParticlePaths2, mParticleLayer2, "2"}};
    for (const auto& layer : layers)
        for (size_t i = 0; i < layer.mPaths.size(); ++i)
        {
            writer.StartElement("Particle");
            writer.WriteAttribute("path", layer.mPaths[i]);
            writer.WriteAttribute("layer", std::string(layer.mLayer));
            if (i < layer.mSystems.size() && !layer.mSystems[i]->mPathPoints.empty())
                writer.WriteAttribute("animated", std::string());
            writer.StopElement();
        }
    writer.StopElement();
    writer.CloseFile();
}
} // namespace GameScreens
