// VertexList storage: built-in room for 100 vertices, a heap array beyond.
#include "display/VertexList.h"

#include <algorithm>

namespace Vexa
{
// A new list uses its built-in array with room for 100 vertices and no heap allocation.
VertexList::VertexList() : mVertices(mInline), mSize(0), mCapacity(100) {}

// The copy starts on the built-in array, so assignment allocates only when the source holds more
// than 100 vertices.
VertexList::VertexList(const VertexList& other) : mVertices(mInline), mSize(0), mCapacity(100)
{
    *this = other;
}

VertexList::~VertexList()
{
    if (mVertices != mInline)
        delete[] mVertices;
}

VertexList& VertexList::operator=(const VertexList& other)
{
    if (this == &other)
        return *this;
    // Capacity is grown before copying and kept if already large enough; a self-assignment returns
    // early.
    reserve(other.mSize);
    mSize = other.mSize;
    std::copy(other.mVertices, other.mVertices + other.mSize, mVertices);
    return *this;
}

void VertexList::reserve(int n)
{
    if (mCapacity >= n)
        return;
    // Allocates exactly n slots, moves the current contents and frees the previous array unless it
    // is the built-in one, which is never deleted.
    _D3DTLVERTEX* vertices = new _D3DTLVERTEX[n];
    std::copy(mVertices, mVertices + mSize, vertices);
    if (mVertices != mInline)
        delete[] mVertices;
    mVertices = vertices;
    mCapacity = n;
}

void VertexList::push_back(const _D3DTLVERTEX& vertex)
{
    // Capacity doubles when full: 100, then 200, then 400.
    if (mSize == mCapacity)
        reserve(2 * mCapacity);
    mVertices[mSize++] = vertex;
}
} // namespace Vexa
