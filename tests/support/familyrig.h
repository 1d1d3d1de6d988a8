#ifndef TESTS_FAMILYRIG_H
#define TESTS_FAMILYRIG_H

#include "orvanerig.h"
#include "selviorig.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A driver of either family on a virtual-time port to a simulated station stocked for a whole
// session: two inputs (12.5 C and one without a value), 50 records of which 40 were fetched, a
// stored program; the Orvane station also has its nodes, descriptors and debug texts.
class FamilyRig
{
public:
    explicit FamilyRig(bool orvane);

    bool IsOrvane() const { return m_orvane != nullptr; }
    const char* Name() const { return IsOrvane() ? "Orvane" : "Selvio"; }
    SimStation& Station() { return IsOrvane() ? m_orvane->station : m_selvio->station; }
    SimPort& Port() { return IsOrvane() ? m_orvane->port : m_selvio->port; }
    DataloggerInterface& Driver();
    DataloggerOrvane& Orvane() { return *m_orvane->driver; }
    StationFaults& Faults() { return Station().Faults(); }
    // The command lines the station received, bare CRs left out.
    std::vector<std::string> Commands() const;
    // A program image the station takes back.
    std::string Image() const;

private:
    std::unique_ptr<SelvioRig> m_selvio;
    std::unique_ptr<OrvaneRig> m_orvane;
};

// Runs both families through `test`.
inline void ForEachFamily(const std::function<void(FamilyRig&)>& test)
{
    for (bool orvane : {false, true}) {
        FamilyRig rig(orvane);
        SCOPED_TRACE(rig.Name());
        test(rig);
    }
}

#endif
