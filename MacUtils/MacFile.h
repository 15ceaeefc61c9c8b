// Opening data files the way the Mac port did: backslash paths, a retry inside the data folder, and
// file names matched without regard to case.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The data folder (what the application bundle's resources folder was): the folder named by the
// environment variable GRAVEMONT_DATA when it is set and not empty, otherwise "Resources" beside the
// running executable. Returned without a trailing slash; empty when neither can be worked out.
std::string GetDataFolder();

// Resolves a path against the disk ignoring the case of its components, as the Mac file system did.
// A path that exists as written is returned unchanged. Otherwise each component, from the first,
// keeps its spelling when it exists as written, else takes the spelling of the one entry of its
// folder that matches it ignoring ASCII case (the first in name order when several do); from the
// first component with no match on, the rest is kept as written. Only '/' separates components.
std::string ResolvePathCase(const std::string& path);

// The components of a path (slashes and backslashes both separate) with "." and empty ones left out and
// each ".." taking away the one before it; false when a ".." has nothing left to take away (the path
// climbs above its start). The components are appended to those already in the vector.
bool NormalComponents(const std::string& path, std::vector<std::string>* components);

// Whether a path read from a data file stays inside the data folder: a relative path (backslashes
// separate as slashes do) whose ".." components never climb above the folder it starts from, or an absolute
// path that lies inside the data folder once its "." and ".." components are taken away. Decided from the
// text alone, without looking at the disk.
bool IsInsideDataFolder(const std::string& path);

// The file that a path read from a data file names, to be opened in its place: never anything outside the
// data folder, whatever the path's spelling. An absolute path inside the data folder is kept as it is. Any
// other path (backslashes separate as slashes do) is taken from the data folder, with its "." and ".."
// components taken away: a relative path never names a file of the working folder, and an absolute one
// elsewhere names the file at that place under the data folder, where the port's fopen looked for it after
// the path as written ("/x" after an empty "SetDefaults" path of the resource manifest). Empty when a ".."
// climbs above the data folder or the data folder cannot be worked out, which opens nothing. The player's
// own files are named by the program with absolute paths and are never passed through here.
std::string DataFilePath(const std::string& path);

// The file that a path read from the file named file names: for a data file (one inside the data folder,
// IsInsideDataFolder) as DataFilePath says, the data folder only; a file elsewhere is none of the data
// (only a program's direct use of a reader opens one) and names its files as written.
std::string PathNamedIn(const std::string& file, const std::string& path);

// fopen with the Mac port's fallback: opens path (case-resolved) with mode; when that fails, turns
// every backslash into a slash, joins the result to the data folder and opens that (case-resolved).
// A relative path that is not inside the data folder (IsInsideDataFolder) opens nothing: data files name
// their files relative to the data folder and never reach out of it. Absolute paths are the program's own
// (per-user files) and open as given. No length limit on either path. Returns null when neither opens.
// Callable from any thread.
FILE* Mac_fopen(const char* path, const char* mode);

// Where a data file named as Mac_fopen takes it is written, so that it is read back from the same place:
// an absolute path, or a relative one whose file or folder exists as given (case-resolved), stays where
// it is; any other relative path goes into the data folder (backslashes turned into slashes), whose
// sub-folders on the way are made. Unchanged when the data folder cannot be worked out.
std::string Mac_WritePath(const std::string& path);

// Writes the path of a file or folder inside the data folder, or with a null name the data folder
// itself, into buffer (at most size bytes with the terminator). Returns true only when the object
// exists and its whole path fitted; otherwise buffer holds an empty text (when size > 0).
bool GetResourcePath(const char* name, void* buffer, int size);
