// Interim display interface.
#include "DDInterface.h"

#include "D3DTester.h"

namespace Vexa
{
DDInterface::~DDInterface()
{
    delete mD3DTester;
}
} // namespace Vexa
