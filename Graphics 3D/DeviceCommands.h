// The OpenGL work of the 3D device between two presents, kept as commands instead of being issued at once,
// so that a frame can be compared with the frame shown before it and is only drawn when it differs.
//
// Commands are words: [kind, number of words that follow, arguments...]; floats are kept as their bits and
// a draw keeps its vertices as the bytes the caller gave (Direct3D flexible vertex format, padded to whole
// words). Alongside, the commands keep the state they leave the context in (each state command by what it
// sets, and the current colour, normal, texture coordinate and specular material that draws leave behind),
// and a frame carries that state as it was before its first command: two frames with equal commands and
// equal starting state draw the same pixels from textures with the same contents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

class DeviceCommands
{
public:
    // One frame: its commands and the state they start from.
    struct Frame
    {
        std::vector<uint32_t> mWords;
        std::map<uint64_t, std::vector<uint32_t>> mStartState;

        bool operator==(const Frame& other) const
        {
            return mWords == other.mWords && mStartState == other.mStartState;
        }
    };

    void Enable(uint32_t capability, bool on);
    void DepthMask(bool on);
    void BlendFunc(uint32_t source, uint32_t destination);
    void AlphaFunc(uint32_t function, float reference);
    void StencilOp(uint32_t fail, uint32_t depthFail, uint32_t pass);
    void StencilFunc(uint32_t function, int32_t reference, uint32_t mask);
    void LightModel(uint32_t name, int32_t value);
    void ColorMask(bool red, bool green, bool blue, bool alpha);
    void TexEnv(uint32_t name, int32_t value);
    void TexEnvFloat(uint32_t name, float value);
    // On the texture bound when the command runs.
    void TexParameter(uint32_t target, uint32_t name, int32_t value);
    void BindTexture(uint32_t target, uint32_t texture);
    // The texture bound when the command runs samples its nearest texel or filters linearly.
    void TextureFilter(uint32_t target, bool nearest);
    void Clear(uint32_t mask, const float colour[4], float depth, int32_t stencil);
    // `vertices` vertices of `format` as OpenGL primitives of `mode`; texture coordinates are scaled by the
    // texture's size (rectangle textures count in texels). Opaque: drawn without blending.
    void Draw(uint32_t mode, uint32_t format, const unsigned char* data, unsigned long vertices,
              int32_t textureWidth, int32_t textureHeight, bool opaque);

    bool Empty() const { return mWords.empty(); }
    // Hands over the commands kept so far, with the state they start from, and keeps none.
    Frame Take();
    // Forgets the commands and the state (a new context starts from its defaults).
    void Reset();

    // Runs a frame's commands on the current context: its starting state first (all but the state of
    // texture objects, which the context keeps), then its commands in order.
    static void Replay(const Frame& frame);

    // Bytes a vertex of the format takes.
    static size_t VertexSize(uint32_t format);
    // Where in a vertex of the format the part (D3DFVF_NORMAL, _DIFFUSE, _SPECULAR or _TEX1) lies: the bytes
    // before it, whether the format has it or not.
    static size_t VertexOffset(uint32_t format, uint32_t part);

private:
    void Append(std::initializer_list<uint32_t> words, uint64_t stateKey = 0, bool isState = false);
    void Remember(uint64_t key, const uint32_t* words, size_t count);

    std::vector<uint32_t> mWords;
    std::map<uint64_t, std::vector<uint32_t>> mState;
    std::map<uint64_t, std::vector<uint32_t>> mStartState;
};
