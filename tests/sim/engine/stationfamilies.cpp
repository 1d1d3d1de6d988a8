#include "modelfile.h"
#include "selviostation.h"

std::unique_ptr<StationProtocol> MakeStationProtocol(const std::string& family)
{
    if (family == "selvio")
        return std::make_unique<SelvioStation>();
    return nullptr;
}
