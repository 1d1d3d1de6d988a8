#ifndef TESTS_GUI_FAKEMANAGERTEST_H
#define TESTS_GUI_FAKEMANAGERTEST_H

#include "dtlgmanager/dtlgmanager.h"
#include "fakedatalogger.h"
#include "guitest.h"

#include <memory>
#include <wx/frame.h>

// A shown parent frame and a command manager over a fake driver, its answers going to m_sink
// until a dialog takes them over.
template <class Driver, class Manager> class FakeManagerTestOf : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_parent = new wxFrame(nullptr, wxID_ANY, "parent");
        m_parent->Show();
        m_manager.reset(new Manager(&m_sink, &m_driver));
    }
    void TearDown() override
    {
        m_manager.reset();
        GuiTest::TearDown();
    }

    wxEvtHandler m_sink;
    Driver m_driver;
    std::unique_ptr<Manager> m_manager;
    wxFrame* m_parent;
};

using FakeManagerTest = FakeManagerTestOf<FakeDatalogger, DataloggerManager>;

#endif
