// Widget flag bits, FlagsMod (bits added and removed per container), ModalFlags (the flags carried down a
// tree walk, one word above and one below the modal widget) and AutoModalFlags (scoped modification).
#pragma once

namespace Vexa
{
enum
{
    WF_UPDATE = 1,
    WF_MARK_DIRTY = 2,
    WF_DRAW = 4,
    WF_CLIP = 8,
    WF_ALLOW_MOUSE = 16,
    WF_ALLOW_FOCUS = 32,
};

class FlagsMod
{
public:
    int mAddFlags = 0;
    int mRemoveFlags = 0;
};

// Sets the add bits, then clears the remove bits: removal wins.
inline void ModFlags(int& flags, const FlagsMod& mod)
{
    flags = (flags | mod.mAddFlags) & ~mod.mRemoveFlags;
}

inline int GetModFlags(int flags, const FlagsMod& mod)
{
    return (flags | mod.mAddFlags) & ~mod.mRemoveFlags;
}

class ModalFlags
{
public:
    int mOverFlags = 0;
    int mUnderFlags = 0;
    bool mIsOver = false;

    void ModFlags(const FlagsMod& mod)
    {
        Vexa::ModFlags(mOverFlags, mod);
        Vexa::ModFlags(mUnderFlags, mod);
    }
    int GetFlags() const { return mIsOver ? mOverFlags : mUnderFlags; }
};

// Applies a modification to both words for its scope; mIsOver is deliberately not restored.
class AutoModalFlags
{
public:
    AutoModalFlags(ModalFlags* flags, const FlagsMod& mod)
        : mModalFlags(flags), mOldOverFlags(flags->mOverFlags), mOldUnderFlags(flags->mUnderFlags)
    {
        flags->ModFlags(mod);
    }
    ~AutoModalFlags()
    {
        mModalFlags->mOverFlags = mOldOverFlags;
        mModalFlags->mUnderFlags = mOldUnderFlags;
    }
    AutoModalFlags(const AutoModalFlags&) = delete;
    AutoModalFlags& operator=(const AutoModalFlags&) = delete;

    ModalFlags* mModalFlags;
    int mOldOverFlags;
    int mOldUnderFlags;
};
} // namespace Vexa
