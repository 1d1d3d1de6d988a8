/*
 * Keeps the values of a ValueList as variants that share no data with the caller's. Every added
 * value, and every value copied from another list, is rebuilt from its plain contents by type.
 * Reads by index go through At, which gives null out of range, so each getter returns a neutral
 * value there.
 */
#include "dtlgmanager/valuelist.h"

namespace {

// Building a new variant from the contained value makes a fresh data object instead of taking a
// reference to the source's.
wxVariant OwnCopy(const wxVariant& v)
{
    const wxString type = v.GetType();
    if (type == "long")
        return wxVariant(v.GetLong());
    if (type == "double")
        return wxVariant(v.GetDouble());
    if (type == "bool")
        return wxVariant(v.GetBool());
    if (type == "void*")
        return wxVariant(v.GetVoidPtr());
    if (type == "arrstring")
        return wxVariant(v.GetArrayString());
    if (type == "datetime")
        return wxVariant(v.GetDateTime());
    // "string", and anything else by its text.
    return wxVariant(v.MakeString());
}

} // namespace

ValueList::ValueList(const ValueList& other)
{
    *this = other;
}

ValueList& ValueList::operator=(const ValueList& other)
{
    // Without this check, clearing first would empty the source as well.
    if (this != &other) {
        m_values.clear();
        // Through Add, so every value is rebuilt and none is shared.
        for (const wxVariant& v : other.m_values)
            Add(v);
    }
    return *this;
}

void ValueList::Add(const wxVariant& value)
{
    m_values.push_back(OwnCopy(value));
}

const wxVariant* ValueList::At(int i) const
{
    // Both negative and too-large indexes give null.
    if (i < 0 || static_cast<size_t>(i) >= m_values.size())
        return nullptr;
    return &m_values[i];
}

wxString ValueList::GetType(int i) const
{
    const wxVariant* v = At(i);
    return v ? v->GetType() : wxString();
}

long ValueList::GetLong(int i) const
{
    const wxVariant* v = At(i);
    return v ? v->GetLong() : 0;
}

double ValueList::GetDouble(int i) const
{
    const wxVariant* v = At(i);
    return v ? v->GetDouble() : 0.0;
}

wxString ValueList::GetString(int i) const
{
    const wxVariant* v = At(i);
    return v ? v->GetString() : wxString();
}

wxDateTime ValueList::GetDateTime(int i) const
{
    const wxVariant* v = At(i);
    // Past the end a date reads as wxInvalidDateTime, which IsValid reports as false.
    return v ? v->GetDateTime() : wxInvalidDateTime;
}

bool ValueList::GetBool(int i) const
{
    const wxVariant* v = At(i);
    return v ? v->GetBool() : false;
}

void* ValueList::GetVoidPtr(int i) const
{
    const wxVariant* v = At(i);
    return v ? v->GetVoidPtr() : nullptr;
}

wxArrayString ValueList::GetArrayString(int i) const
{
    const wxVariant* v = At(i);
    return v ? v->GetArrayString() : wxArrayString();
}
