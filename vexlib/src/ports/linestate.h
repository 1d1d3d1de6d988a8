#ifndef VEXLIB_LINESTATE_H
#define VEXLIB_LINESTATE_H

// Modem status lines as GetLineState reports them.
enum
{
    LINE_CTS = 0x20,
    LINE_DCD = 0x40,
    LINE_RING = 0x80,
    LINE_DSR = 0x100,
};

// A port that can read the modem status lines (the AT modem watches carrier detect through it).
class LineStateSource
{
public:
    // true and the LINE_* bits; false when the lines cannot be read (state untouched).
    virtual bool GetLineState(unsigned* state) = 0;

protected:
    ~LineStateSource() {}
};

#endif
