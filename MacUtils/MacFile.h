// Files of the data folder: the folder itself and opening files relative to it.
#pragma once

// Copies the path of the named resource inside the data folder (the folder itself for a null name)
// into the buffer; false when it does not fit or does not exist.
bool GetResourcePath(const char* resourceName, char* buffer, int bufferSize);
