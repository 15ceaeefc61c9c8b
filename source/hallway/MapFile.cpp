// GameScreens::Map: the hallway's element of the level file and its record in saved games.
#include "hallway/Map.h"

#include <cstdlib>
#include <istream>
#include <ostream>

#include "MacFile.h"
#include "data/XMLParser.h"
#include "hallway/Door.h"
#include "items/Item.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "widgets/ButtonWidget.h"
#include "xmlwriter/XMLWriter.h"

namespace GameScreens
{
// ---- Level file ----

void Map::ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element)
{
    // Returns at the Map end tag, or when the parser has no more elements. Anything that is not a
    // start tag of Door, Item or Particle is skipped.
    if (parser == nullptr)
        return;
    Vexa::XMLElement next;
    while (parser->NextElement(&next))
    {
        // An end tag of any other name is passed over like text.
        if (next.mType == Vexa::XMLElement::TYPE_END && next.mValue == "Map")
            return;
        if (next.mType != Vexa::XMLElement::TYPE_START)
            continue;
        if (next.mValue == "Door")
        {
            // A Door without an ID, or with an ID outside 0 to 5, is skipped. atoi reads a
            // non-number as 0, so ID="abc" fills door 0.
            if (!HasAttribute(&next, "ID"))
                continue;
            const int n = std::atoi(next.mAttributes["ID"].c_str());
            if (n < 0 || n >= NUM_DOORS)
                continue;
            mDoors[static_cast<size_t>(n)]->ParseXML(parser, &next);
            // Rebuilds the door's highlight and disabled pictures from what was just read.
            MakeDoorImages(n);
        }
        else if (next.mValue == "Item")
        {
            // Always the plain kind, whatever item_type says; mItems owns it from here.
            auto* item = new GameItems::Item();
            item->ParseXML(parser, &next);
            mItems.push_back(item);
        }
        else if (next.mValue == "Particle")
            ParseParticle(parser, &next);
    }
}

void Map::ParseParticle(Vexa::XMLParser* parser, Vexa::XMLElement* element)
{
    if (parser == nullptr || element == nullptr || element->mValue != "Particle")
        return;
    // A missing or empty path leaves the current effect as it is.
    const std::string path = HasAttribute(element, "path") ? element->mAttributes["path"] : std::string();
    if (path.empty())
        return;
    NewParticles(DataFilePath(path));
    // Only the attribute's presence counts: animated="false" plays the path as well.
    if (HasAttribute(element, "animated"))
        mParticles->Play(3);
    else
        mParticles->Fire();
    // Runs the new effect through 3000 steps of 0.01 (30 in all) before it is first drawn.
    for (int i = 0; i < 3000; ++i)
        mParticles->Update(0.01f);
}

void Map::WriteXML(Vexa::XMLWriter* writer)
{
    if (writer == nullptr)
        return;
    // The particle effect is not written, so a written Map keeps only doors and items.
    writer->StartElement("Map");
    for (size_t n = 0; n < mDoors.size(); ++n)
        mDoors[n]->WriteXML(writer, static_cast<int>(n));
    for (GameItems::Item* item : mItems)
        item->SaveXML(writer);
    writer->StopElement();
}

bool Map::HasAttribute(Vexa::XMLElement* element, std::string name)
{
    // A null element has no attributes.
    return element != nullptr && element->mAttributes.find(name) != element->mAttributes.end();
}

// ---- Saved game ----

std::ostream& operator<<(std::ostream& out, const Map& map)
{
    for (GameItems::Door* door : map.mDoors)
        out << door->GetButtonWidget()->mDisabled << '\n';
    return out;
}

std::istream& operator>>(std::istream& in, Map& map)
{
    for (GameItems::Door* door : map.mDoors)
    {
        bool disabled = false;
        // Without boolalpha, only 0 and 1 read as a bool; "2" or "true" fails. Buttons read before
        // the failure keep their new flags.
        if (!(in >> disabled))
            break;
        door->GetButtonWidget()->mDisabled = disabled;
    }
    return in;
}
} // namespace GameScreens
