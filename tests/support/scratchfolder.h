#ifndef TESTS_SUPPORT_SCRATCHFOLDER_H
#define TESTS_SUPPORT_SCRATCHFOLDER_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <wx/filename.h>

// Each test in an empty folder of its own under /tmp, removed with all it holds afterwards.
class ScratchFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = "/tmp/tarvela-test-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    // The path of a file in the folder.
    wxString File(const wxString& name) const { return wxFileName(m_folder, name).GetFullPath(); }

    wxString m_folder;
};

#endif
