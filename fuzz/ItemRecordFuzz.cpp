// Fuzz target of the scene items' readers: text starting with '<' as Item elements of a room file (the kind
// chosen by item_type), anything else as one saved-game item record (the kind chosen by its tag). Each item
// read is then updated, hit-tested and written back.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "HeadlessApp.h"
#include "data/XMLParser.h"
#include "items/AnimBonusItem.h"
#include "items/AnimItem.h"
#include "items/BonusItem.h"
#include "items/Item.h"
#include "items/MultiItem.h"

namespace
{
std::unique_ptr<GameItems::Item> MakeItem(const std::string& kind)
{
    if (kind == "anim_item")
        return std::make_unique<GameItems::AnimItem>();
    if (kind == "bonus_item")
        return std::make_unique<GameItems::BonusItem>(nullptr);
    if (kind == "anim_bonus_item")
        return std::make_unique<GameItems::AnimBonusItem>(nullptr);
    if (kind == "multi_item")
        return std::make_unique<GameItems::MultiItem>();
    return std::make_unique<GameItems::Item>();
}

void Exercise(GameItems::Item& item)
{
    for (int i = 0; i < 40; ++i)
        item.Update();
    item.ContainsClick(item.GetPosition().mX, item.GetPosition().mY);
    item.GetName();
    std::ostringstream out;
    item.Save(out);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static gmtest::HeadlessApp* sApp = new gmtest::HeadlessApp();
    (void)sApp;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!text.empty() && text[0] == '<')
    {
        Vexa::XMLParser parser;
        parser.SetStringSource(text);
        Vexa::XMLElement element;
        while (parser.NextElement(&element))
        {
            if (element.mType != Vexa::XMLElement::TYPE_START || element.mValue != "Item")
                continue;
            auto type = element.mAttributes.find("item_type");
            std::unique_ptr<GameItems::Item> item =
                MakeItem(type != element.mAttributes.end() ? type->second : std::string());
            item->ParseXML(&parser, &element);
            Exercise(*item);
        }
        return 0;
    }
    std::istringstream in(text);
    std::string tag;
    if (!(in >> tag))
        return 0;
    std::unique_ptr<GameItems::Item> item = MakeItem(tag);
    if (item->Load(in))
        Exercise(*item);
    return 0;
}
