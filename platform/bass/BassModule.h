// Tracker modules of the music library, rendered by libopenmpt at 44100 Hz stereo.
#pragma once

#include "BassChannel.h"

#include <cstddef>

struct openmpt_module;

namespace bass
{
class Module : public Channel
{
public:
    // Null when libopenmpt does not take the bytes as a module.
    static Module* Load(const void* bytes, size_t size);
    ~Module() override;

    bool IsModule() const override { return true; }
    int Render(int16_t* out, int count) override;
    void Rewind() override;
    bool AtEnd() const override { return mEnded; }
    // order | row << 16
    bool SetPosition(uint64_t position) override;
    uint64_t GetPosition() const override;
    void SetFlags(uint32_t flags) override;
    uint32_t Orders() const;

private:
    explicit Module(openmpt_module* module) : mModule(module) {}

    openmpt_module* mModule;
    bool mEnded = false;
};
} // namespace bass
