// Modules over libopenmpt: loading, rendering, looping and positions.
#include "BassModule.h"

#include <libopenmpt/libopenmpt.h>

namespace bass
{
Module* Module::Load(const void* bytes, size_t size)
{
    int error = 0;
    openmpt_module* module = openmpt_module_create_from_memory2(bytes, size, openmpt_log_func_silent, nullptr,
                                                                nullptr, nullptr, &error, nullptr, nullptr);
    if (module == nullptr)
        return nullptr;
    Module* made = new Module(module);
    made->SetFlags(0);
    return made;
}

Module::~Module()
{
    openmpt_module_destroy(mModule);
}

// Returns frames written, each a left/right pair of int16 samples at 44100 Hz; once a short read
// has set mEnded, further calls return 0 until Rewind or SetPosition clears it.
int Module::Render(int16_t* out, int count)
{
    if (mEnded)
        return 0;
    const size_t made =
        openmpt_module_read_interleaved_stereo(mModule, 44100, static_cast<size_t>(count), out);
    // libopenmpt returns fewer frames than asked only when the song ends; with the repeat count at
    // -1 (looping) it keeps rendering, so mEnded is only ever set for non-looping modules.
    if (made < static_cast<size_t>(count))
        mEnded = true;
    return static_cast<int>(made);
}

void Module::Rewind()
{
    openmpt_module_set_position_seconds(mModule, 0.0);
    mEnded = false;
}

bool Module::SetPosition(uint64_t position)
{
    // Example: position 0x00050003 gives order 3, row 5; only the order is checked against the
    // module's order count.
    const int32_t order = static_cast<int32_t>(position & 0xFFFF);
    const int32_t row = static_cast<int32_t>((position >> 16) & 0xFFFF);
    if (order >= openmpt_module_get_num_orders(mModule))
        return false;
    openmpt_module_set_position_order_row(mModule, order, row);
    mEnded = false;
    return true;
}

uint64_t Module::GetPosition() const
{
    return static_cast<uint64_t>(openmpt_module_get_current_order(mModule)) |
           (static_cast<uint64_t>(openmpt_module_get_current_row(mModule)) << 16);
}

void Module::SetFlags(uint32_t flags)
{
    Channel::SetFlags(flags);
    // A repeat count of -1 repeats forever and 0 plays once, so Loops() decides whether Render can
    // ever come up short.
    openmpt_module_set_repeat_count(mModule, Loops() ? -1 : 0);
    // Volume ramping on request, none otherwise.
    openmpt_module_set_render_param(mModule, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH,
                                    (flags & 0x200) != 0 ? -1 : 0);
}

uint32_t Module::Orders() const
{
    return static_cast<uint32_t>(openmpt_module_get_num_orders(mModule));
}
} // namespace bass
