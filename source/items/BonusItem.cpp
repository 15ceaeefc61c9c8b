// Bonus item: its bonus type in the Item element and the record, and the report when found.
#include "items/BonusItem.h"

#include <cstdlib>
#include <istream>
#include <ostream>

#include "data/XMLParser.h"
#include "model/CurrentGameState.h"
#include "xmlwriter/XMLWriter.h"

namespace GameItems
{
// Bonus type 0 until ParseXML or Load sets it. The game model pointer is kept as given.
BonusItem::BonusItem(GamePlay::CurrentGameState* gameState) : mGameState(gameState), mBonusType(0) {}

BonusItem::~BonusItem() = default;

void BonusItem::ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element)
{
    // The base parse runs first because it loads the picture, and the bonus_type test below needs
    // mImage. atoi turns text that is not a number into 0.
    Item::ParseXML(parser, element);
    if (HasAttribute(element, "bonus_type") && mImage != nullptr)
        mBonusType = std::atoi(element->mAttributes.find("bonus_type")->second.c_str());
}

void BonusItem::SaveXML(Vexa::XMLWriter* writer)
{
    if (writer == nullptr)
        return;
    writer->StartElement("Item");
    // item_type names the kind as bonus_item, ahead of the shared attributes.
    writer->WriteAttribute("item_type", std::string("bonus_item"));
    writer->WriteAttribute("additive", std::string(mAdditive ? "true" : "false"));
    writer->WriteAttribute("decoration", std::string(mDecoration ? "true" : "false"));
    writer->WriteAttribute("name", mName);
    writer->WriteAttribute("path", mImagePath);
    writer->WriteAttribute("rotation", mRotation);
    writer->WriteAttribute("alpha", mAlpha);
    writer->WriteAttribute("position", EncodePointAttribute(mPosition));
    writer->WriteAttribute("shade", mShade);
    writer->WriteAttribute("scale", mScale);
    writer->WriteAttribute("bonus_type", mBonusType);
    writer->StopElement();
}

std::string BonusItem::GetFoundText()
{
    return "Bonus Item";
}

void BonusItem::Save(std::ostream& out)
{
    // Record: kind tag, the eleven base lines, then the bonus type as the last line.
    out << "bonus_item\n";
    SaveRecordLines(out);
    out << mBonusType << "\n";
}

bool BonusItem::Load(std::istream& in)
{
    // mBonusType changes only once both the base record and the number have been read.
    if (!Item::Load(in))
        return false;
    int bonusType = 0;
    if (!(in >> bonusType))
        return false;
    mBonusType = bonusType;
    return true;
}

bool BonusItem::RemoveIfFound()
{
    // The bonus is reported on each call, even for a decoration, which the base then keeps in the
    // list.
    if (mGameState != nullptr)
        mGameState->OnBonusItem(mBonusType);
    return Item::RemoveIfFound();
}
} // namespace GameItems
