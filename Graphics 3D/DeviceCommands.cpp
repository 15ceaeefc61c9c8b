// The 3D device's frame as commands, and their replay on OpenGL.
#include "DeviceCommands.h"

#include "MacDirect3DDevice.h"

// Asks SDL_opengl.h to declare the extension function prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <cstring>

namespace
{
// Kinds start at 1, so 0 is never a kind; each value is words[0] of a command and the top byte of
// a state key.
enum Kind : uint32_t
{
    kEnable = 1,
    kDepthMask,
    kBlendFunc,
    kAlphaFunc,
    kStencilOp,
    kStencilFunc,
    kLightModel,
    kColorMask,
    kTexEnv,
    kTexEnvFloat,
    kTexParameter,
    kBindTexture,
    kTextureFilter,
    kClear,
    kDraw,
    // State that draws leave behind, kept only as starting state.
    kCurrentColour,
    kCurrentNormal,
    kCurrentTexCoord,
    kMaterial,
};

// Copies the float's bit pattern into a word so it fits the uint32_t stream; Float reverses it
// exactly.
uint32_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float Float(uint32_t bits)
{
    float value = 0;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Kind in the top 8 bits, detail in the low 56; Key(kTexEnv, name) differs per name, so each
// setting keeps its own slot, while Key(kBlendFunc) has a single slot.
uint64_t Key(uint32_t kind, uint64_t detail = 0)
{
    return static_cast<uint64_t>(kind) << 56 | (detail & ((uint64_t{1} << 56) - 1));
}

// Reads the word as alpha, red, green, blue from the top byte down and writes R, G, B, A;
// 0x80FF0000 gives {255, 0, 0, 128}.
void ColourFromWord(uint32_t word, GLubyte* rgba)
{
    rgba[0] = static_cast<GLubyte>((word >> 16) & 0xFF);
    rgba[1] = static_cast<GLubyte>((word >> 8) & 0xFF);
    rgba[2] = static_cast<GLubyte>(word & 0xFF);
    rgba[3] = static_cast<GLubyte>((word >> 24) & 0xFF);
}

void SetMaterial(uint32_t word)
{
    GLubyte rgba[4];
    ColourFromWord(word, rgba);
    const float material[4] = {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
    // Each byte is scaled to 0..1 and set as the specular material of both faces.
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material);
}

// words[0] is the first argument of a draw command.
void ReplayDraw(const uint32_t* words)
{
    // Arguments: mode, vertex format, texture width and height, opaque flag and vertex count, then
    // the packed vertex bytes from words + 6.
    const GLenum mode = words[0];
    const uint32_t format = words[1];
    const float textureWidth = static_cast<float>(static_cast<int32_t>(words[2]));
    const float textureHeight = static_cast<float>(static_cast<int32_t>(words[3]));
    const bool opaque = words[4] != 0;
    const unsigned long vertices = words[5];
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(words + 6);
    // An opaque draw turns blending off for itself only; afterwards blending is enabled whatever
    // its state was before.
    if (opaque)
        glDisable(GL_BLEND);
    glBegin(mode);
    for (unsigned long i = 0; i < vertices; ++i)
    {
        float position[4] = {0, 0, 0, 1};
        // A vertex with the transformed-position flag takes four floats; otherwise three, and w
        // stays 1.
        const bool rhw = (format & D3DFVF_XYZRHW) != 0;
        if (rhw)
        {
            std::memcpy(position, cursor, 4 * sizeof(float));
            cursor += 4 * sizeof(float);
        }
        else if ((format & D3DFVF_XYZ) != 0)
        {
            std::memcpy(position, cursor, 3 * sizeof(float));
            cursor += 3 * sizeof(float);
        }
        // Parts are read in VertexOffset's order, and normal, colour and texture coordinate are
        // set before glVertex, which is when immediate mode captures them.
        if ((format & D3DFVF_NORMAL) != 0)
        {
            float normal[3];
            std::memcpy(normal, cursor, sizeof(normal));
            glNormal3fv(normal);
            cursor += sizeof(normal);
        }
        if ((format & D3DFVF_DIFFUSE) != 0)
        {
            uint32_t word = 0;
            std::memcpy(&word, cursor, sizeof(word));
            GLubyte rgba[4];
            ColourFromWord(word, rgba);
            glColor4ub(rgba[0], rgba[1], rgba[2], rgba[3]);
            cursor += sizeof(word);
        }
        if ((format & D3DFVF_SPECULAR) != 0)
        {
            uint32_t word = 0;
            std::memcpy(&word, cursor, sizeof(word));
            // Words that read as a float zero (0 and 0x80000000) leave the material alone.
            if ((word & 0x7FFFFFFFu) != 0)
                SetMaterial(word);
            cursor += sizeof(word);
        }
        if ((format & D3DFVF_TEX1) != 0)
        {
            float uv[2];
            std::memcpy(uv, cursor, sizeof(uv));
            // Coordinates are multiplied by the texture's size, so (0.5, 1) on a 256 x 128 texture
            // becomes (128, 128).
            glTexCoord2f(uv[0] * textureWidth, uv[1] * textureHeight);
            cursor += sizeof(uv);
        }
        if (rhw)
            glVertex4fv(position);
        else
            glVertex3fv(position);
    }
    glEnd();
    if (opaque)
        glEnable(GL_BLEND);
}

// Runs one command; words[0] is its kind and words[1] the count of its arguments.
void Run(const uint32_t* words)
{
    // Arguments follow the kind and count words.
    const uint32_t* a = words + 2;
    switch (words[0])
    {
    case kEnable:
        if (a[1] != 0)
            glEnable(a[0]);
        else
            glDisable(a[0]);
        break;
    case kDepthMask:
        glDepthMask(static_cast<GLboolean>(a[0]));
        break;
    case kBlendFunc:
        glBlendFunc(a[0], a[1]);
        break;
    case kAlphaFunc:
        glAlphaFunc(a[0], Float(a[1]));
        break;
    case kStencilOp:
        glStencilOp(a[0], a[1], a[2]);
        break;
    case kStencilFunc:
        glStencilFunc(a[0], static_cast<GLint>(a[1]), a[2]);
        break;
    case kLightModel:
        glLightModeli(a[0], static_cast<GLint>(a[1]));
        break;
    case kColorMask:
        glColorMask(a[0] != 0, a[1] != 0, a[2] != 0, a[3] != 0);
        break;
    case kTexEnv:
        glTexEnvi(GL_TEXTURE_ENV, a[0], static_cast<GLint>(a[1]));
        break;
    case kTexEnvFloat:
        glTexEnvf(GL_TEXTURE_ENV, a[0], Float(a[1]));
        break;
    case kTexParameter:
        glTexParameteri(a[0], a[1], static_cast<GLint>(a[2]));
        break;
    case kBindTexture:
        glBindTexture(a[0], a[1]);
        break;
    case kTextureFilter:
    {
        // Nonzero picks nearest for both minification and magnification, zero picks linear.
        const GLint filter = a[1] != 0 ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(a[0], GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(a[0], GL_TEXTURE_MAG_FILTER, filter);
        break;
    }
    case kClear:
        // The clear values are set first because glClear uses whatever is current.
        glClearColor(Float(a[1]), Float(a[2]), Float(a[3]), Float(a[4]));
        glClearDepth(Float(a[5]));
        glClearStencil(static_cast<GLint>(a[6]));
        glClear(a[0]);
        break;
    case kDraw:
        ReplayDraw(a);
        break;
    case kCurrentColour:
    {
        GLubyte rgba[4];
        ColourFromWord(a[0], rgba);
        glColor4ub(rgba[0], rgba[1], rgba[2], rgba[3]);
        break;
    }
    case kCurrentNormal:
        glNormal3f(Float(a[0]), Float(a[1]), Float(a[2]));
        break;
    case kCurrentTexCoord:
        glTexCoord2f(Float(a[0]), Float(a[1]));
        break;
    case kMaterial:
        SetMaterial(a[0]);
        break;
    // Unknown kinds are skipped.
    default:
        break;
    }
}
} // namespace

// Sums the sizes of the parts present before part; for XYZ | DIFFUSE | TEX1 the TEX1 offset is 12
// + 4 = 16. A part outside the table, such as 0, matches nothing and gives the whole vertex size,
// 24 here.
size_t DeviceCommands::VertexOffset(uint32_t format, uint32_t part)
{
    size_t offset = (format & D3DFVF_XYZRHW) != 0 ? 4 * sizeof(float)
                    : (format & D3DFVF_XYZ) != 0  ? 3 * sizeof(float)
                                                  : 0;
    // The parts that follow the position, in the order they lie in a vertex.
    static const struct
    {
        uint32_t mFlag;
        size_t mBytes;
    } kParts[] = {{D3DFVF_NORMAL, 3 * sizeof(float)},
                  {D3DFVF_DIFFUSE, sizeof(uint32_t)},
                  {D3DFVF_SPECULAR, sizeof(uint32_t)},
                  {D3DFVF_TEX1, 2 * sizeof(float)}};
    for (const auto& entry : kParts)
    {
        // The match is checked before adding, so a part's own size is never counted, and a part
        // absent from format still gets the offset it would have.
        if (entry.mFlag == part)
            return offset;
        if ((format & entry.mFlag) != 0)
            offset += entry.mBytes;
    }
    return offset;
}

size_t DeviceCommands::VertexSize(uint32_t format)
{
    return VertexOffset(format, 0);
}

void DeviceCommands::Remember(uint64_t key, const uint32_t* words, size_t count)
{
    // Replaces any earlier words under the key, so the last command of each key wins.
    mState[key].assign(words, words + count);
}

void DeviceCommands::Append(std::initializer_list<uint32_t> words, uint64_t stateKey, bool isState)
{
    // The first command of a frame snapshots the state as it stood before the frame; Take hands it
    // over as the frame's start state.
    if (mWords.empty())
        mStartState = mState;
    const size_t at = mWords.size();
    mWords.push_back(*words.begin());
    // Each command is its kind, its argument count, then the arguments; Enable(cap, true) appends
    // kEnable, 2, cap, 1.
    mWords.push_back(static_cast<uint32_t>(words.size() - 1));
    mWords.insert(mWords.end(), words.begin() + 1, words.end());
    // The whole command, header included, is remembered, so Run can replay it straight from the
    // state map.
    if (isState)
        Remember(stateKey, mWords.data() + at, words.size() + 1);
}

void DeviceCommands::Enable(uint32_t capability, bool on)
{
    Append({kEnable, capability, on ? 1u : 0u}, Key(kEnable, capability), true);
}

void DeviceCommands::DepthMask(bool on)
{
    Append({kDepthMask, on ? 1u : 0u}, Key(kDepthMask), true);
}

void DeviceCommands::BlendFunc(uint32_t source, uint32_t destination)
{
    Append({kBlendFunc, source, destination}, Key(kBlendFunc), true);
}

void DeviceCommands::AlphaFunc(uint32_t function, float reference)
{
    Append({kAlphaFunc, function, Bits(reference)}, Key(kAlphaFunc), true);
}

void DeviceCommands::StencilOp(uint32_t fail, uint32_t depthFail, uint32_t pass)
{
    Append({kStencilOp, fail, depthFail, pass}, Key(kStencilOp), true);
}

void DeviceCommands::StencilFunc(uint32_t function, int32_t reference, uint32_t mask)
{
    Append({kStencilFunc, function, static_cast<uint32_t>(reference), mask}, Key(kStencilFunc), true);
}

void DeviceCommands::LightModel(uint32_t name, int32_t value)
{
    Append({kLightModel, name, static_cast<uint32_t>(value)}, Key(kLightModel, name), true);
}

void DeviceCommands::ColorMask(bool red, bool green, bool blue, bool alpha)
{
    Append({kColorMask, red ? 1u : 0u, green ? 1u : 0u, blue ? 1u : 0u, alpha ? 1u : 0u}, Key(kColorMask),
           true);
}

void DeviceCommands::TexEnv(uint32_t name, int32_t value)
{
    Append({kTexEnv, name, static_cast<uint32_t>(value)}, Key(kTexEnv, name), true);
}

void DeviceCommands::TexEnvFloat(uint32_t name, float value)
{
    Append({kTexEnvFloat, name, Bits(value)}, Key(kTexEnvFloat, name), true);
}

void DeviceCommands::TexParameter(uint32_t target, uint32_t name, int32_t value)
{
    // State of the texture bound at that point.
    const auto bound = mState.find(Key(kBindTexture));
    // bound->second is the stored kBindTexture command (kind, count, target, texture), so index 3
    // is the texture name; with nothing bound it counts as texture 0.
    const uint64_t texture = bound != mState.end() ? bound->second[3] : 0;
    // Shifting the texture into the key keeps one slot per texture and parameter name.
    Append({kTexParameter, target, name, static_cast<uint32_t>(value)},
           Key(kTexParameter, texture << 20 | name), true);
}

void DeviceCommands::BindTexture(uint32_t target, uint32_t texture)
{
    Append({kBindTexture, target, texture}, Key(kBindTexture), true);
}

void DeviceCommands::TextureFilter(uint32_t target, bool nearest)
{
    // Not kept as state: kept with the frame whose draws change the filter, and the same for every later
    // frame that changes nothing.
    Append({kTextureFilter, target, nearest ? 1u : 0u});
}

void DeviceCommands::Clear(uint32_t mask, const float colour[4], float depth, int32_t stencil)
{
    // Clears are not remembered, so they run only in the frame that issued them.
    Append({kClear, mask, Bits(colour[0]), Bits(colour[1]), Bits(colour[2]), Bits(colour[3]), Bits(depth),
            static_cast<uint32_t>(stencil)});
}

void DeviceCommands::Draw(uint32_t mode, uint32_t format, const unsigned char* data, unsigned long vertices,
                          int32_t textureWidth, int32_t textureHeight, bool opaque)
{
    const size_t vertexSize = VertexSize(format);
    const size_t bytes = vertexSize * vertices;
    // Vertex bytes are rounded up to whole words; the resize below zero-fills any padding.
    const size_t dataWords = (bytes + 3) / 4;
    Append({kDraw, mode, format, static_cast<uint32_t>(textureWidth), static_cast<uint32_t>(textureHeight),
            opaque ? 1u : 0u, static_cast<uint32_t>(vertices)});
    // Append wrote eight words, so the count sits seven from the end; adding the data words makes
    // Replay's step of 2 + count skip the vertex data. Three 24-byte vertices add 18 words, giving
    // a count of 24.
    mWords[mWords.size() - 7] += static_cast<uint32_t>(dataWords); // the count covers the vertices too
    const size_t at = mWords.size();
    mWords.resize(at + dataWords, 0);
    if (bytes != 0)
        std::memcpy(mWords.data() + at, data, bytes);

    // What the draw leaves current for later draws that do not set it themselves.
    const size_t offset = VertexOffset(format, D3DFVF_NORMAL);
    for (unsigned long i = 0; i < vertices; ++i)
    {
        const unsigned char* vertex = data + i * vertexSize + offset;
        if ((format & D3DFVF_NORMAL) != 0)
        {
            uint32_t normal[5] = {kCurrentNormal, 3, 0, 0, 0};
            std::memcpy(normal + 2, vertex, 3 * sizeof(float));
            // Only the last vertex's normal is kept, since that is what stays current in GL after
            // the draw.
            if (i + 1 == vertices)
                Remember(Key(kCurrentNormal), normal, 5);
            vertex += 3 * sizeof(float);
        }
        if ((format & D3DFVF_DIFFUSE) != 0)
        {
            uint32_t colour[3] = {kCurrentColour, 1, 0};
            std::memcpy(colour + 2, vertex, sizeof(uint32_t));
            if (i + 1 == vertices)
                Remember(Key(kCurrentColour), colour, 3);
            vertex += sizeof(uint32_t);
        }
        if ((format & D3DFVF_SPECULAR) != 0)
        {
            uint32_t material[3] = {kMaterial, 1, 0};
            std::memcpy(material + 2, vertex, sizeof(uint32_t));
            // Zero specular words are skipped, as in ReplayDraw, so the kept material is the last
            // non-zero one, not necessarily the last vertex's.
            if ((material[2] & 0x7FFFFFFFu) != 0)
                Remember(Key(kMaterial), material, 3);
            vertex += sizeof(uint32_t);
        }
        if ((format & D3DFVF_TEX1) != 0 && i + 1 == vertices)
        {
            float uv[2];
            std::memcpy(uv, vertex, sizeof(uv));
            // Scaled as ReplayDraw scales it, so replaying this entry restores the coordinate GL
            // held after the draw.
            const uint32_t texCoord[4] = {kCurrentTexCoord, 2, Bits(uv[0] * static_cast<float>(textureWidth)),
                                          Bits(uv[1] * static_cast<float>(textureHeight))};
            Remember(Key(kCurrentTexCoord), texCoord, 4);
        }
    }
}

DeviceCommands::Frame DeviceCommands::Take()
{
    Frame frame;
    // The frame takes the words, and mWords is left empty for the next frame.
    frame.mWords.swap(mWords);
    // A frame with commands takes the snapshot made at its first command; an empty frame takes the
    // current state, which nothing has changed since.
    if (!frame.mWords.empty())
        frame.mStartState.swap(mStartState);
    else
        frame.mStartState = mState;
    mStartState.clear();
    return frame;
}

void DeviceCommands::Reset()
{
    mWords.clear();
    // With the remembered state dropped, later start states hold only what is set after the reset.
    mState.clear();
    mStartState.clear();
}

void DeviceCommands::Replay(const Frame& frame)
{
    for (const auto& [key, words] : frame.mStartState)
    {
        const uint32_t kind = static_cast<uint32_t>(key >> 56);
        // Texture parameters are keyed per texture but would apply to whichever texture is bound
        // at this point, so they are not replayed from the start state.
        if (kind != kTexParameter)
            Run(words.data());
    }
    // at + 1 < size keeps the count word in range; each step skips the header and the arguments,
    // which for a draw include its vertex data.
    for (size_t at = 0; at + 1 < frame.mWords.size(); at += 2 + frame.mWords[at + 1])
        Run(frame.mWords.data() + at);
}
