// VertexList: a growable array of device vertices that needs no heap for up to 100 of them; the polygon
// store of the 3D path's clipping.
#pragma once

#include "MacDirect3DDevice.h"

namespace Vexa
{
// Ownership: the list owns its heap array (when it has one); the built-in storage lives in the object.
// Storage never shrinks: clear() and assignment keep what was allocated.
class VertexList
{
public:
    _D3DTLVERTEX mInline[100];
    _D3DTLVERTEX* mVertices;
    int mSize;
    int mCapacity;

    VertexList();
    VertexList(const VertexList& other);
    ~VertexList();
    VertexList& operator=(const VertexList& other);

    void reserve(int n);
    void push_back(const _D3DTLVERTEX& vertex);
    _D3DTLVERTEX& operator[](int index) { return mVertices[index]; }
    const _D3DTLVERTEX& operator[](int index) const { return mVertices[index]; }
    int size() const { return mSize; }
    void clear() { mSize = 0; }
};
} // namespace Vexa
