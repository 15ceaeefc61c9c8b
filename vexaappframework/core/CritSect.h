// CritSect: the framework's lock, re-entrant for the thread that holds it; AutoCrit holds one for its
// lifetime.
#pragma once

#include <mutex>

namespace Vexa
{

// Every entry needs its own exit; take it through AutoCrit. A const CritSect can still be entered.
class CritSect
{
public:
    CritSect() = default;
    CritSect(const CritSect&) = delete;
    CritSect& operator=(const CritSect&) = delete;

private:
    friend class AutoCrit;
    mutable std::recursive_mutex mMutex;
};

// Enters the lock on construction, waiting as long as it takes, and leaves it on destruction.
// Nested AutoCrits on one CritSect in one thread are allowed.
class AutoCrit
{
public:
    explicit AutoCrit(const CritSect& theCritSect) : mCritSect(theCritSect) { mCritSect.mMutex.lock(); }
    ~AutoCrit() { mCritSect.mMutex.unlock(); }
    AutoCrit(const AutoCrit&) = delete;
    AutoCrit& operator=(const AutoCrit&) = delete;

private:
    const CritSect& mCritSect;
};

} // namespace Vexa
