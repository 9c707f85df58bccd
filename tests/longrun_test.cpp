// Thousands of drawing passes in a row, as a user who leaves overlay mode on and
// keeps switching analyses and printing: the real window's screen path into its
// kept picture, and the print path onto a recording printer and, now and then,
// a PDF file. Afterwards the heap, the open files and (without sanitizers) the
// resident memory must be where they were a thousand passes earlier; in the
// sanitizer build LeakSanitizer must find nothing unreachable.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <malloc.h>
#include <memory>

#include <QDir>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "draw/RecordingSurface.h"
#include "shell/Commands.h"
#include "shell/MainWindow.h"
#include "shell/Printing.h"
#include "shell/QtPrintJob.h"

#if defined(__SANITIZE_ADDRESS__)
#define MORVANT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVANT_ASAN 1
#endif
#endif
#ifdef MORVANT_ASAN
#include <sanitizer/lsan_interface.h>
// The sanitizer runtime's count of live heap bytes (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace morvant::testing {
namespace {

constexpr int kPasses = 3000;      // screen and print passes together
constexpr int kPdfEvery = 100;     // every 100th print goes to a PDF file

// Bytes the program holds on the heap now (ASan's count when it owns malloc).
size_t heapInUse() {
#ifdef MORVANT_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

size_t residentBytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

int openFiles() { return static_cast<int>(QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size()); }

struct Usage {
    size_t heap;
    size_t resident;
    int files;
};

Usage usageNow() {
    malloc_trim(0);  // hand back what glibc keeps of freed memory, so that resident is comparable
    return {heapInUse(), residentBytes(), openFiles()};
}

// Answers the print dialog with a job on a recording printer or a PDF file.
class PrintingDesktop final : public DesktopServices {
public:
    PrintingDesktop(DesktopServices& window, QString pdfPath) : window_(window), pdfPath_(std::move(pdfPath)) {}
    bool nextToPdf = false;
    int jobs = 0;

    ClientSize clientSize() const override { return window_.clientSize(); }
    void beep() override { window_.beep(); }
    void flashCaption() override { window_.flashCaption(); }
    void messageBox(std::string_view, std::string_view, MessageIcon) override { ADD_FAILURE() << "message box"; }
    int runDialog(std::string_view, std::map<int, std::string>&) override { return 0; }
    void invalidate(bool) override {}
    std::optional<QString> openFileName(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFileName(const FileDialogRequest&) override { return std::nullopt; }
    std::unique_ptr<PrintJob> startPrintJob(std::string_view name) override {
        ++jobs;
        if (nextToPdf) return openPdfPrintJob(pdfPath_, 600, name);
        printer_.clear();  // a fresh page; the recorder would otherwise grow by design
        return std::make_unique<RecordingJob>(printer_);
    }
    void setWaitCursor(bool) override {}
    void closeMainWindow() override {}

private:
    class RecordingJob final : public PrintJob {
    public:
        explicit RecordingJob(RecordingSurface& s) : surface_(s) {}
        Surface& surface() override { return surface_; }
        int dpiX() const override { return 600; }
        int dpiY() const override { return 600; }

    private:
        RecordingSurface& surface_;
    };

    DesktopServices& window_;
    QString pdfPath_;
    RecordingSurface printer_{600};
};

TEST(LongRun, ThousandsOfPassesLeaveMemoryAndFilesFlat) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MainWindow window;
    window.showWithFirstDrawing();
    PictureWidget& client = window.client();
    PrintingDesktop printing(window.desktop(), dir.filePath("page.pdf"));
    handleCommand(window.face(), kCmdOverlay, window.desktop());  // every pass piles up on the last
    client.repaint();
    const int passesBefore = client.passesDrawn();

    const int analyses[] = {kCmdGainPhase, kCmdGain, kCmdPhase, kCmdLocus};
    Usage atThousand[3] = {};
    int screenPasses = 0;
    int printPasses = 0;
    for (int pass = 1; pass <= kPasses; ++pass) {
        const int analysis = analyses[(pass / 2) % 4];
        if (pass % 2 == 0) {
            const int before = client.passesDrawn();
            handleCommand(window.face(), analysis, window.desktop());
            client.repaint();  // the paint the command asked for, now
            ASSERT_EQ(client.passesDrawn(), before + 1) << "pass " << pass;
            ++screenPasses;
        } else {
            printing.nextToPdf = (printPasses % kPdfEvery) == kPdfEvery - 1;
            printGraph(window.face(), printing);
            ++printPasses;
        }
        if (pass % 1000 == 0) atThousand[pass / 1000 - 1] = usageNow();
    }
    EXPECT_EQ(window.face().printing, 0);
    EXPECT_EQ(window.model().passState().curvesDrawn, 0);
    EXPECT_EQ(window.model().passState().labelsDrawn, 0);
    EXPECT_EQ(client.passesDrawn(), passesBefore + screenPasses);
    EXPECT_EQ(printing.jobs, printPasses);
    EXPECT_TRUE(QFile::exists(dir.filePath("page.pdf")));

    for (int i = 0; i < 3; ++i)
        std::printf("after %d passes: heap %zu bytes, resident %zu kB, %d open files\n", 1000 * (i + 1),
                    atThousand[i].heap, atThousand[i].resident / 1024, atThousand[i].files);
    const Usage& second = atThousand[1];
    const Usage& last = atThousand[2];
    // A thousand more passes of the same kinds hold no more: a leak of even a
    // few bytes a pass, or an unbounded cache, would show here.
    EXPECT_LE(last.heap, second.heap + 16 * 1024);
    EXPECT_LE(last.files, second.files);
#ifdef MORVANT_ASAN
    // Unreachable blocks now, not only at exit: LeakSanitizer's own check.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#else
    // ASan keeps freed blocks in quarantine, so resident memory says something
    // only without it.
    EXPECT_LE(last.resident, second.resident + 1024 * 1024);
#endif
}

}  // namespace
}  // namespace morvant::testing
