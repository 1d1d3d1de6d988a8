/*
 * Routes GLib's structured log through Check, which fails the running test on each error, critical
 * or warning, or collects it as a line when no test runs, then hands every message to the default
 * writer; once ExpectUnseenChooserNoise sets its flag, two Gtk tree-view assertion criticals pass.
 */
#include "toolkitwarnings.h"

#include <atomic>
#include <cstring>
#include <glib.h>
#include <gtest/gtest.h>
#include <mutex>

namespace {

std::mutex g_mutex;
std::string g_outside;
std::atomic<bool> g_unseenChooser{false};

const char* Field(const GLogField* fields, gsize count, const char* key)
{
    for (gsize i = 0; i < count; ++i) {
        // A negative length marks a nul-terminated string value; fields of any other length are
        // skipped.
        if (std::strcmp(fields[i].key, key) == 0 && fields[i].length < 0)
            return static_cast<const char*>(fields[i].value);
    }
    // The empty string lets callers compare and copy without a null check.
    return "";
}

// What the file chooser's list says when its loading timer finds it destroyed.
bool UnseenChooserNoise(const GLogField* fields, gsize count)
{
    const std::string message = Field(fields, count, "MESSAGE");
    const auto says = [&message](const char* text) {
        return message.find(text) != std::string::npos;
    };
    return g_unseenChooser && std::strcmp(Field(fields, count, "GLIB_DOMAIN"), "Gtk") == 0 &&
           (says("assertion 'GTK_IS_TREE_VIEW (tree_view)' failed") ||
            says("assertion 'GTK_IS_TREE_SELECTION (selection)' failed"));
}

GLogWriterOutput Check(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
{
    if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) &&
        !UnseenChooserNoise(fields, count)) {
        gchar* text = g_log_writer_format_fields(level, fields, count, FALSE);
        std::string line = text;
        g_free(text);
        // Drops any leading line feeds the formatted text starts with.
        line.erase(0, line.find_first_not_of('\n'));
        if (::testing::UnitTest::GetInstance()->current_test_info()) {
            ADD_FAILURE() << "toolkit warning on standard error: " << line;
        } else {
            // The lock pairs with the one WarningsOutsideTests reads under.
            std::lock_guard<std::mutex> lock(g_mutex);
            g_outside += line + "\n";
        }
    }
    // Every message still reaches standard error, whether it matched or not.
    return g_log_writer_default(level, fields, count, data);
}

} // namespace

void FailTestsOnToolkitWarnings()
{
    g_log_set_writer_func(Check, nullptr, nullptr);
}

void ExpectUnseenChooserNoise()
{
    g_unseenChooser = true;
}

std::string WarningsOutsideTests()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_outside;
}
