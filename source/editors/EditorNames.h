// GameEditors::CheckedName: the check every name typed into an editor dialog passes before it becomes part
// of a data file's path ("data/rooms/%s.xml", "data/levels/%s.xml").
#pragma once

#include <string>

namespace GameEditors
{
// The name when it can only name a file inside the folder it is put in: not empty, no '/' or '\', not "."
// or "..", no control characters. Otherwise "" (which the editors treat as no answer).
std::string CheckedName(const std::string& typed);
} // namespace GameEditors
