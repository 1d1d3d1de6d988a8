#ifndef VEXLIB_DTLGMANAGER_VALUELIST_H
#define VEXLIB_DTLGMANAGER_VALUELIST_H

#include <vector>
#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>
#include <wx/variant.h>

// The parameters of a request or the values of an answer, in order. Each value has data of its
// own: a plain wxVariant copy shares its data through a reference count that is not
// thread-safe, and these lists are made on one thread and read on another. Reading past the end
// gives a neutral value.
class ValueList
{
public:
    ValueList() = default;
    ValueList(const ValueList& other);
    ValueList& operator=(const ValueList& other);

    void Add(const wxVariant& value);
    size_t GetCount() const { return m_values.size(); }

    // The variant type name; empty past the end.
    wxString GetType(int i) const;
    long GetLong(int i) const;
    double GetDouble(int i) const;
    wxString GetString(int i) const;
    wxDateTime GetDateTime(int i) const;
    bool GetBool(int i) const;
    void* GetVoidPtr(int i) const;
    wxArrayString GetArrayString(int i) const;

private:
    const wxVariant* At(int i) const;

    std::vector<wxVariant> m_values;
};

#endif
