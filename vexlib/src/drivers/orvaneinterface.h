/*
 * Declares the operations a datalogger driver offers beyond the common interface, for a station
 * with a sensor network of nodes and channels. Every one is pure virtual and returns success as a
 * bool, with results given through out-parameters or streams.
 */
#ifndef VEXLIB_ORVANEINTERFACE_H
#define VEXLIB_ORVANEINTERFACE_H

#include "drivers/dataloggerinterface.h"

// Only declared, since the interface passes these by pointer alone.
struct NodeInfo;
struct ChannelInfo;
struct CalibrationData;

// The Orvane-only operations: sensor network, calibration, memory dump, debug and log.
class OrvaneInterface : public DataloggerInterface
{
public:
    virtual bool FindSensors(int* count) = 0;
    virtual bool GetChannelInfo(int node, int channel, ChannelInfo* info) = 0;
    virtual bool GetNodeInfo(int node, NodeInfo* info) = 0;
    virtual bool ConnectChannel(int node, int channel, int logicalChannel) = 0;
    virtual bool DisconnectChannel(int node, int channel) = 0;
    virtual bool DisconnectAll() = 0;
    virtual bool MemDump(OutStreamInterface* out, int format) = 0;
    virtual bool RetrieveNetwork(OutStreamInterface* out) = 0;
    virtual bool RetrieveDescriptors(OutStreamInterface* out) = 0;
    virtual bool SetCalibration(int node, int channel, const CalibrationData* data) = 0;
    virtual bool GetCalibration(int node, int channel, CalibrationData* data) = 0;
    virtual bool GetLog(OutStreamInterface* out) = 0;
    virtual bool GetDebugInfo(OutStreamInterface* out) = 0;
    virtual bool DebugReset() = 0;
    virtual bool GetNodeList(std::vector<int>* nodes) = 0;

protected:
    // Protected and not virtual, so a driver cannot be deleted through this interface.
    ~OrvaneInterface() {}
};

#endif
