// Multi-part item: parts, routing to the current part, its Item element and its saved-game record.
#include "items/MultiItem.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <ostream>

#include "core/Common.h"
#include "data/XMLParser.h"
#include "xmlwriter/XMLWriter.h"

namespace GameItems
{
namespace
{
bool IsItemTag(const Vexa::XMLElement* element, int type)
{
    // Matches an Item tag of the given type; tags with other names never match.
    return element->mType == type && element->mValue == "Item";
}
} // namespace

// No part is current until a click hits one.
MultiItem::MultiItem() : mCurrentPart(nullptr) {}

MultiItem::~MultiItem()
{
    // mCreatedParts owns every part ever made, including found ones no longer in mParts, so all of
    // them are freed here.
    for (Item* part : mCreatedParts)
        delete part;
}

Item* MultiItem::NewPart()
{
    // Each part is recorded for ownership when created, before it is parsed or loaded, so a part
    // whose read fails is still freed.
    Item* part = new Item();
    mCreatedParts.push_back(part);
    return part;
}

bool MultiItem::IsLeft(Item* part) const
{
    // mParts is the list still to find; a part absent from it has been found or was never added.
    return std::find(mParts.begin(), mParts.end(), part) != mParts.end();
}

bool MultiItem::IsToFind(Item* part) const
{
    // The room's last-item test takes the current part off the list when its found sequence starts; the
    // find is reported when its fade has ended (at alpha 0), so until then the part is still to find.
    return IsLeft(part) || (part == mCurrentPart && part->GetAlpha() != 0);
}

// ---- Drawing ----

void MultiItem::Draw(Vexa::Graphics* g, bool found)
{
    if (!mVisible)
        return;
    // The found draw shows only the part being found. The normal draw shows each part still left;
    // found parts have dropped out of mParts.
    if (found)
    {
        if (mCurrentPart != nullptr)
            mCurrentPart->Draw(g, true);
        return;
    }
    for (Item* part : mParts)
        part->Draw(g, false);
}

void MultiItem::DrawBoundingRect(Vexa::Graphics* g, Vexa::Color color)
{
    if (mCurrentPart != nullptr)
        mCurrentPart->DrawBoundingRect(g, color);
}

void MultiItem::DrawBloom(Vexa::Graphics* g)
{
    // The halo is drawn for the current part only.
    if (mCurrentPart != nullptr && mVisible)
        mCurrentPart->DrawBloom(g);
}

// ---- Item element ----

void MultiItem::ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element)
{
    // The container's own attributes, such as name, are read into this item first.
    Item::ParseXML(parser, element);
    if (parser == nullptr || element == nullptr)
        return;
    // Reads forward until the container's end tag or the end of input, skipping tags that are not
    // Item start tags.
    while (parser->NextElement(element))
    {
        if (IsItemTag(element, Vexa::XMLElement::TYPE_END))
            return;
        if (!IsItemTag(element, Vexa::XMLElement::TYPE_START))
            continue;
        // Each part is a plain Item, whatever item_type it names.
        Item* part = NewPart();
        part->ParseXML(parser, element);
        mParts.push_back(part);
        // On to the part's own end tag (which a self-closing tag gives at once).
        while (parser->NextElement(element))
            if (IsItemTag(element, Vexa::XMLElement::TYPE_END))
                break;
    }
}

void MultiItem::SaveXML(Vexa::XMLWriter* writer)
{
    if (writer == nullptr)
        return;
    writer->StartElement("Item");
    // Only the name and kind are written for the container. Found parts are no longer listed, so
    // they are left out.
    writer->WriteAttribute("name", mName);
    writer->WriteAttribute("item_type", std::string("multi_item"));
    for (Item* part : mParts)
        part->SaveXML(writer);
    writer->StopElement();
}

// ---- Name and position ----

std::string MultiItem::GetName()
{
    // With two or more parts left, the name gets a count and a plural: three parts named key give
    // "3 keys". One or none gives the name alone.
    if (mParts.size() < 2)
        return mName;
    return Vexa::StrFormat("%i %ss", static_cast<int>(mParts.size()), mName.c_str());
}

Vexa::TPoint<int> MultiItem::GetPosition()
{
    // A current part that is still showing wins. Otherwise a random part with nonzero opacity is
    // used, and with none showing, the container's own position.
    if (mCurrentPart != nullptr && mCurrentPart->GetAlpha() != 0)
        return mCurrentPart->GetPosition();
    std::vector<Item*> showing;
    for (Item* part : mParts)
        if (part->GetAlpha() != 0)
            showing.push_back(part);
    if (showing.empty())
        return mPosition;
    return showing[static_cast<size_t>(Vexa::Rand()) % showing.size()]->GetPosition();
}

// ---- Operations routed to the current part ----

void MultiItem::SetAlpha(int alpha)
{
    // Setters do nothing when no part is current; getters then fall back to the container's own
    // fields.
    if (mCurrentPart != nullptr)
        mCurrentPart->SetAlpha(alpha);
}

int MultiItem::GetAlpha()
{
    return mCurrentPart != nullptr ? mCurrentPart->GetAlpha() : Item::GetAlpha();
}

void MultiItem::SetBloom(int bloom)
{
    if (mCurrentPart != nullptr)
        mCurrentPart->SetBloom(bloom);
}

int MultiItem::GetBloom()
{
    return mCurrentPart != nullptr ? mCurrentPart->GetBloom() : Item::GetBloom();
}

void MultiItem::SetRotationRadians(float radians)
{
    if (mCurrentPart != nullptr)
        mCurrentPart->SetRotationRadians(radians);
}

void MultiItem::SetRotationDegrees(float degrees)
{
    if (mCurrentPart != nullptr)
        mCurrentPart->SetRotationDegrees(degrees);
}

float MultiItem::GetRotationRadians()
{
    return mCurrentPart != nullptr ? mCurrentPart->GetRotationRadians() : Item::GetRotationRadians();
}

float MultiItem::GetRotationDegrees()
{
    return mCurrentPart != nullptr ? mCurrentPart->GetRotationDegrees() : Item::GetRotationDegrees();
}

void MultiItem::SetPosition(Vexa::TPoint<int> position)
{
    // The container's own mPosition is not changed.
    if (mCurrentPart != nullptr)
        mCurrentPart->SetPosition(position);
}

float MultiItem::GetScale()
{
    return mCurrentPart != nullptr ? mCurrentPart->GetScale() : Item::GetScale();
}

void MultiItem::SetScale(float scale)
{
    if (mCurrentPart != nullptr)
        mCurrentPart->SetScale(scale);
}

int MultiItem::GetShade()
{
    return mCurrentPart != nullptr ? mCurrentPart->GetShade() : Item::GetShade();
}

void MultiItem::SetShade(int shade)
{
    if (mCurrentPart != nullptr)
        mCurrentPart->SetShade(shade);
}

void MultiItem::SetAdditive(bool additive)
{
    if (mCurrentPart != nullptr)
        mCurrentPart->SetAdditive(additive);
}

bool MultiItem::GetAdditive()
{
    return mCurrentPart != nullptr ? mCurrentPart->GetAdditive() : Item::GetAdditive();
}

void MultiItem::ToggleAdditive()
{
    if (mCurrentPart != nullptr)
        mCurrentPart->ToggleAdditive();
}

// ---- Saved-game record ----

void MultiItem::Save(std::ostream& out)
{
    std::vector<Item*> toFind;
    // Parts are taken in creation order, keeping those still to find, including the one whose fade
    // has not ended.
    for (Item* part : mCreatedParts)
        if (IsToFind(part))
            toFind.push_back(part);
    // Record: kind tag, name, count, then each part's full record with its own item tag.
    out << "multi_item\n" << mName << "\n" << toFind.size() << "\n";
    for (Item* part : toFind)
        part->Save(out);
}

bool MultiItem::Load(std::istream& in)
{
    // Skips the rest of the kind-tag line, so getline reads the name.
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    std::string name;
    int count = 0;
    if (!std::getline(in, name) || !(in >> count))
        return false;
    mName = name;
    // A count of zero or less reads no parts.
    for (int i = 0; i < count; ++i)
    {
        std::string tag;
        // Each part's tag word is read but not checked; every part loads as a plain Item.
        if (!(in >> tag))
            return false;
        Item* part = NewPart();
        if (!part->Load(in))
            return false;
        // Only a fully read part joins the list. A part that failed stays owned through
        // mCreatedParts.
        mParts.push_back(part);
    }
    return true;
}

// ---- Hit test and finding ----

bool MultiItem::ContainsClick(int x, int y)
{
    // A part already found has left the list: a click where it lay must not hit it again.
    if (mCurrentPart != nullptr && IsLeft(mCurrentPart) && mCurrentPart->ContainsClick(x, y))
        return true;
    // The first hit in list order becomes the current part, so overlapping parts resolve to the
    // earlier one.
    for (Item* part : mParts)
        if (part->ContainsClick(x, y))
        {
            mCurrentPart = part;
            return true;
        }
    // A miss clears the current part, so routed setters do nothing until the next hit.
    mCurrentPart = nullptr;
    return false;
}

bool MultiItem::RemoveIfFound()
{
    // The part stays current after removal, so IsToFind and the found draw still reach it.
    if (mCurrentPart != nullptr)
        mParts.erase(std::remove(mParts.begin(), mParts.end(), mCurrentPart), mParts.end());
    // True only when no part is left, so the container leaves the room's hidden list with its last
    // part.
    return mParts.empty();
}
} // namespace GameItems
