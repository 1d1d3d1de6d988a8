#include "decoderruns.h"

#include <gtest/gtest.h>

// Error texts that the decoders never raise themselves but that subclasses may, byte for byte.
TEST(RecordTextFilters, ErrorTextsOutsideTheDecodersOwnErrors)
{
    StringOutStream selvioText, orvaneText, dumpText;
    SelvioBinToAsciiFilter selvio(&selvioText);
    selvio.OnCrcError();
    selvio.OnError();
    OrvaneBinToAsciiFilter orvane(&orvaneText);
    orvane.OnError();
    OrvaneMemDumpToAsciiFilter dump(&dumpText);
    dump.OnException();

    EXPECT_EQ(selvioText.text, "\nError CRC!\n\nError!\n");
    EXPECT_EQ(orvaneText.text, "\nError!\n");
    EXPECT_EQ(dumpText.text, "\nError - Excepci\xF3n\n"); // Windows-1252 'ó'
}
