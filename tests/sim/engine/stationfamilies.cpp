/*
 * Makes the protocol for "selvio" or "orvane"; any other family name gives nullptr.
 */
#include "modelfile.h"
#include "orvanestation.h"
#include "selviostation.h"

std::unique_ptr<StationProtocol> MakeStationProtocol(const std::string& family)
{
    if (family == "selvio")
        return std::make_unique<SelvioStation>();
    if (family == "orvane")
        return std::make_unique<OrvaneStation>();
    return nullptr;
}
