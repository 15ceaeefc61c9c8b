// Writes the resource manifest "properties/resources.xml": every id of the id table in its group, with
// the file its writer made. A SetDefaults element sets the folder whenever it changes.
#include <cstdio>
#include <string>

#include "demodata/DemoData.h"
#include "demodata/FontTable.h"
#include "demodata/ImageTable.h"
#include "demodata/SoundTable.h"

namespace demodata
{
namespace
{
// One manifest element and the folder its file lies in. WriteManifest compares mFolder with the
// previous entry's folder to decide whether a SetDefaults line is needed.
struct Entry
{
    std::string mFolder;
    std::string mElement; // without the folder
};

// Everything before the last slash, or an empty string when there is none. For example,
// "images/house/vase" gives "images/house".
std::string Folder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Everything after the last slash, or the whole path when there is none. For example,
// "images/house/vase" gives "vase".
std::string Name(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Builds the element by kind and returns false, leaving entry untouched, when the kind's table has
// no row for the id. Any kind other than IMAGE or SOUND is looked up as a font.
bool MakeEntry(const ResourceIdRow& id, Entry* entry)
{
    const std::string kind = id.mKind;
    if (kind == "IMAGE")
    {
        const ImageRow* row = FindImageRow(id.mId);
        if (row == nullptr)
            return false;
        entry->mFolder = Folder(row->mFile);
        entry->mElement = std::string("<Image id=\"") + id.mId + "\" path=\"" + Name(row->mFile) + "\"";
        // The rows and cols attributes are written only when they differ from 1, and mManifest is
        // appended verbatim as extra attributes.
        if (row->mRows != 1)
            entry->mElement += " rows=\"" + std::to_string(row->mRows) + "\"";
        if (row->mCols != 1)
            entry->mElement += " cols=\"" + std::to_string(row->mCols) + "\"";
        if (row->mManifest[0] != '\0')
            entry->mElement += std::string(" ") + row->mManifest;
        entry->mElement += "/>";
        return true;
    }
    if (kind == "SOUND")
    {
        const SoundRow* row = FindSoundRow(id.mId);
        if (row == nullptr)
            return false;
        entry->mFolder = Folder(row->mFile);
        entry->mElement = std::string("<Sound id=\"") + id.mId + "\" path=\"" + Name(row->mFile) + "\"/>";
        return true;
    }
    const FontRow* row = FindFontRow(id.mId);
    if (row == nullptr)
        return false;
    // Fonts always sit in "fonts" and their path gains ".txt". Only the Legacy style also names
    // its image file.
    entry->mFolder = "fonts";
    entry->mElement = std::string("<Font id=\"") + id.mId + "\" path=\"" + row->mFile + ".txt\"";
    if (row->mStyle == FontStyle::Legacy)
        entry->mElement += std::string(" image=\"fonts/") + row->mFile + "\"";
    if (row->mTags[0] != '\0')
        entry->mElement += std::string(" tags=\"") + row->mTags + "\"";
    entry->mElement += "/>";
    return true;
}

bool WriteManifest(Output& out)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<!-- Resource manifest of the demo data, written by tools/demodata. -->\n"
                       "<ResourceManifest>\n";
    std::string group;
    std::string folder;
    bool ok = true;
    for (const ResourceIdRow& id : ResourceIdRows())
    {
        // A group is opened whenever the id's group differs from the previous row's, so one
        // group's rows must be contiguous or the group appears twice.
        if (group != id.mGroup)
        {
            if (!group.empty())
                text += "  </Resources>\n\n";
            group = id.mGroup;
            text += "  <Resources id=\"" + group + "\">\n";
        }
        Entry entry;
        if (!MakeEntry(id, &entry))
        {
            std::fprintf(stderr, "demodata: no file for %s\n", id.mId);
            ok = false;
            continue;
        }
        // The folder is not reset at a group boundary, so a new group whose first folder equals
        // the previous entry's gets no SetDefaults of its own.
        if (entry.mFolder != folder)
        {
            folder = entry.mFolder;
            text += "    <SetDefaults path=\"" + folder + "\" idprefix=\"\"/>\n";
        }
        text += "    " + entry.mElement + "\n";
    }
    if (!group.empty())
        text += "  </Resources>\n";
    text += "</ResourceManifest>\n";
    // If any entry failed, the short-circuit means the manifest file is not written at all.
    return ok && out.WriteText("properties/resources.xml", text);
}

const WriterRegistration kRegistration("manifest", &WriteManifest);
} // namespace
} // namespace demodata
