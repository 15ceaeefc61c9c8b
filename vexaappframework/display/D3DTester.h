// Report of a 3D capability test: an error text, a warning text and a results-changed flag.
// No test is run on this system, so the display interface never holds one; the queries are kept
// because start-up and the 3D switch ask them through the display interface.
#pragma once

#include <string>

namespace Vexa
{
class D3DTester
{
public:
    std::string mErrorText;
    std::string mWarningText;
    bool mResultsChanged = false;

    bool HadError() const { return !mErrorText.empty(); }
    bool HadWarning() const { return !mWarningText.empty(); }
    bool Is3DSupported() const { return !HadError(); }
    bool Is3DRecommended() const { return !HadError() && !HadWarning(); }
    bool ResultsChanged() const { return mResultsChanged; }
};
} // namespace Vexa
