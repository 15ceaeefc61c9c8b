// kelvParticleSystem: one particle emitter of at most 500 live particles, built from a particle-system
// file or from a copy of another system's description, advanced in fixed steps, optionally carried along
// a path of points, and drawn through Graphics with one image per particle.
#pragma once

#include <string>
#include <vector>

#include "core/Point.h"
#include "kelvparticles/kelvParticle.h"
#include "kelvparticles/kelvParticleSystemInfo.h"
#include "kelvparticles/kelvRect.h"

namespace Vexa
{
class DDImage;
class Graphics;
} // namespace Vexa

struct PFILE;

namespace Kelv
{
// Main thread only; no operation takes a lock or reports an error. The description is the first member,
// so a system can stand wherever a description is expected (copies of it are built from it). Times are in
// seconds, positions in pixels; speeds are pixels per internal step.
//
// Images: the description's image is shared by copies of the description. An image the system loads from
// a texture record is counted: every system built from a description that holds it keeps a reference, and
// the last of them deletes it. An image handed in by a caller stays the caller's.
class kelvParticleSystem
{
public:
    static constexpr int kMaxParticles = 500;

    kelvParticleSystemInfo mInfo;
    std::vector<Vexa::TPoint<int>> mClipPolygon; // particles outside it are not drawn (3 or more points)
    std::vector<Vexa::TPoint<int>> mPathPoints;
    int mAdditive;            // 1 draws additively, 0 normally
    std::string mTexturePath; // as read from the file's texture record
    int mPlayMode;            // 0 once, 1 loop, 2 back and forth; -1 for a system built from a description
    float mPathDuration;
    float mPathTimer;
    float mPathStepTime;
    bool mPlaying; // the emitter travels its path
    int mPathIndex;
    int mPathDirection; // 0 forward, 1 backward
    float mUpdateStep;  // 1 / update rate; 0 runs one internal step per Update of whatever length
    float mUpdateRemainder;
    float mAge; // since fired; -1 while firing without end; -2 when stopped
    float mEmissionRemainder;
    kelvVector mPrevLocation; // where the emitter was at the end of the last step
    kelvVector mLocation;
    float mTransX; // drawing offset
    float mTransY;
    int mParticlesAlive;
    kelvRect mBoundingRect;
    bool mTrackBoundingRect;
    kelvParticle mParticles[kMaxParticles]; // the first mParticlesAlive are live, in drawing order
    Vexa::DDImage* mHeldImage;              // the counted image this system holds a reference on, or null

    static bool m_bInitRandom;

    // Builds a stopped system at the update rate fps (0: one step per Update) from the file, drawn with
    // `image` unless the file's texture record names one; with readMetaData the tagged records are read.
    // A file that cannot be opened leaves a description of zeros: the system emits and draws nothing.
    // Registers the software triangle variants that draw particles through a matrix.
    kelvParticleSystem(const char* fileName, Vexa::DDImage* image, float fps, bool readMetaData);
    // Builds a stopped system from a copy of the description, image included; play mode -1.
    kelvParticleSystem(kelvParticleSystemInfo* info, float fps);
    ~kelvParticleSystem();
    kelvParticleSystem(const kelvParticleSystem&) = delete;
    kelvParticleSystem& operator=(const kelvParticleSystem&) = delete;

    // Starts emitting: age -1 when the system lifetime is exactly -1, else 0.
    void Fire();
    // Restarts at (x, y) without a trail of particles from the old position.
    void FireAt(float x, float y);
    // Age -2; with killParticles also no live particles.
    void Stop(bool killParticles);
    // Moves the emitter; the next step's particles spread along the line from the old position unless the
    // system is stopped. With moveParticles the live particles are carried along by the same offset.
    void MoveTo(float x, float y, bool moveParticles);
    void Transpose(float x, float y);
    // Adds dt to the time not yet spent and runs at most one internal step; whole steps beyond it are
    // dropped.
    void Update(float dt);
    // Fires the system at its first path point and starts it along the path; mode 3 keeps the file's mode.
    // Does nothing with fewer than 2 path points.
    void Play(int mode);
    // Draws the live particles; colorize-images is off afterwards, colour and draw mode as before.
    void Render(Vexa::Graphics* g);
    float GetAge() const { return mAge; }
    int GetParticlesAlive() const { return mParticlesAlive; }

    // Reads tagged records from the file's position to its end and applies them. The texture a record names
    // is a picture of the data folder.
    void ParseMetaData(PFILE* file);

    void _update(float dt);
    void _updatePlay(float dt);
    static void InitRandom();
    // Winding-number test of the point against the clip polygon as it stands (Render closes it first).
    bool wn_PnPoly(Vexa::TPoint<int> point);

private:
    void InitMembers(float fps);
    void ReadFile(const char* fileName, Vexa::DDImage* image, bool readMetaData);
    // ParseMetaData of the file of that name: the texture is named as PathNamedIn says for it.
    void ParseRecords(PFILE* file, const std::string& fileName);
    void EmitParticle();
};
} // namespace Kelv

// Twice the signed area of the triangle a, b, c: above 0 when c lies left of the line from a through b
// (counter-clockwise in y-up terms), 0 on it. Computed in 64 bits so that no coordinate overflows it.
int64_t isLeft(Vexa::TPoint<int> a, Vexa::TPoint<int> b, Vexa::TPoint<int> c);

namespace Kelv
{
using ::isLeft;
}
