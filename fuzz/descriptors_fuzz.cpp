// The sensor-descriptor parser must report the same descriptors whether a table arrives whole or
// cut into chunks, one per complete record, never more values than a record holds.
#include "../tests/support/netinfo_recorder.h"
#include "fuzz_chunks.h"

namespace {

struct CheckedRecorder : DescriptorRecorder
{
    void OnDescriptor(const SensorDescriptor& d) override
    {
        if (d.m_data.m_values.size() > OrvaneDescriptorTableParser::MAX_VALUES)
            std::abort();
        DescriptorRecorder::OnDescriptor(d);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const FuzzInput in{data[0], data + 1, size - 1};
    CheckedRecorder whole;
    if (CompareWholeAndChunked(in, whole) != long(in.size) ||
        whole.events.size() != in.size / OrvaneDescriptorTableParser::RECORD_SIZE)
        std::abort();
    return 0;
}
