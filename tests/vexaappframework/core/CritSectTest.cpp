// CritSect and AutoCrit: re-entry by one thread and exclusion between threads.
#include "core/CritSect.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using Vexa::AutoCrit;
using Vexa::CritSect;

TEST(CritSectTest, HeldUntilTheOutermostGuardEnds)
{
    // AutoCrit can lock a const CritSect.
    const CritSect aCrit;
    std::atomic<bool> aTaken(false);
    std::thread aOther;
    {
        AutoCrit aOuter(aCrit);
        {
            // Re-entering from the same thread does not block, and ending the inner guard does not
            // release the lock while the outer guard still holds it.
            AutoCrit aInner(aCrit);
        }
        aOther = std::thread(
            [&]
            {
                AutoCrit aGuard(aCrit);
                aTaken = true;
            });
        // The other thread is given 30 ms to take the lock. aTaken still being false shows it
        // waits until aOuter ends at the closing brace.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(aTaken.load());
    }
    // The join comes after the outer guard is released, because the thread can only finish once it
    // gets the lock.
    aOther.join();
    EXPECT_TRUE(aTaken.load());
}

TEST(CritSectTest, SerialisesThreads)
{
    CritSect aCrit;
    int aCounter = 0;
    std::vector<std::thread> aThreads;
    // Four threads each add 10000 under the guard. The plain int reaches exactly 40000 only if no
    // two increments ever overlap.
    for (int t = 0; t < 4; t++)
        aThreads.emplace_back(
            [&]
            {
                for (int i = 0; i < 10000; i++)
                {
                    AutoCrit aGuard(aCrit);
                    aCounter++;
                }
            });
    for (std::thread& aThread : aThreads)
        aThread.join();
    EXPECT_EQ(aCounter, 40000);
}
