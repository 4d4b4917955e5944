/*
 * Drives the batch files window through its widgets as a user would. Menu commands open it on a
 * given tab, buttons fill and empty each page's list, and merge, split and header/footer runs are
 * checked against files in the fixture's folder. Helpers find children by object name and click
 * them. File choosers, folder choosers and message boxes are answered and recorded through the
 * fixture's prompts queues, so a chooser's answer must be queued before the click that asks for
 * it. Results are checked through the recorded message text and kind and the bytes read back with
 * Get.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include "batch/batch_files_window.h"
#include "gui/editor_fixture.h"

namespace scribbet {
namespace {

// Expected UTF-8 texts of the window title, chooser titles and message boxes, compared with what
// the prompts recorded.
const char kTitle[] = "文件批量操作";
const char kAddFilesTitle[] = "请选择要添加的文件：";
// Pairs of caption and pattern joined by '|', seven in all, ending with the catch-all pattern.
const char kAddFilesFilter[] =
    "文本文件(*.txt)|*.txt|配置文件(*.ini)|*.ini|BAT文件(*.bat)|*.bat|VBS文件(*.vbs)|*.vbs|"
    "网页(*.htm)|*.htm|网页(*.html)|*.html|所有文件(*.*)|*.*";
const char kChooseFolderTitle[] = "请选择保存目录：";
const char kNoMergeSplitFiles[] = "未选择要拆分/合并的文件！";
const char kNoFolder[] = "未选择拆分/合并后保存的目录！";
const char kMerged[] = "文件合并成功！";
const char kMergeFailed[] = "文件合并失败！";
const char kMergedWithSkips[] = "文件已合并，但以下文件未能合并：";
const char kSplitDone[] = "文件拆分完成！";
const char kSplitFailed[] = "文件拆分失败！";
const char kNoHeaderFooterFiles[] = "未添加需要 增删文件头尾的文件！";
const char kNoPosition[] = "需要增删 文件头，还是尾？";
const char kNoKey[] = "未填写需要增删的文本！";
const char kHeaderFooterFailed[] = "以下文件未能修改：";
const char kUnreadable[] = "无法读取";

// The path separator as a one-character string, so an expected folder can be written as folder +
// kSep.
const QString kSep(QChar::fromLatin1(kPathSeparator));

class BatchToolsTest : public EditorFixture {
protected:
    // The fixture creates this window with the main window, so this returns that one instance
    // rather than a new one.
    BatchFilesWindow& batch() { return OpenWindow<BatchFilesWindow>(); }
    template <typename W>
    W& Find(const char* name) { return ChildNamed<W>(batch(), name); }
    void Click(const char* name) { MouseClick(Find<QPushButton>(name)); }
    // Shows a page by clicking its tab.
    void ShowPage(int page) {
        // The tab is reached by a real click at the centre of its tab rectangle, so the tab bar's
        // own switching is what gets tested.
        QTabBar* tabs = Find<QTabWidget>("pages").tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        // An ASSERT inside a void helper only leaves the helper, so a wrong page stops here but
        // the calling test carries on.
        ASSERT_EQ(Find<QTabWidget>("pages").currentIndex(), page);
    }
    QStringList Items(const char* list) {
        QStringList items;
        auto& widget = Find<QListWidget>(list);
        // Row texts in list order, so duplicates and order both show up in comparisons.
        for (int i = 0; i < widget.count(); ++i) items << widget.item(i)->text();
        return items;
    }
    // Adds the paths to a list through its add button and the chooser.
    void AddFiles(const char* list, const std::vector<QString>& paths) {
        // One queued selection answers exactly one chooser; a click with nothing queued is taken
        // as a cancel.
        std::vector<std::string> selection;
        for (const QString& path : paths) selection.push_back(path.toStdString());
        prompts.fileSelections.push_back(selection);
        // Each list's add button is named after the list with "Add" appended, for example
        // "headerFooterListAdd".
        Click((std::string(list) + "Add").c_str());
    }
    void ChooseFolder(const QString& folder) {
        // The folder is queued first because the chooser opened by the click takes its answer from
        // this queue.
        prompts.folders.push_back(folder.toStdString());
        Click("chooseFolder");
    }
    std::string LastMessage() const {
        return prompts.messages.empty() ? std::string("<none>") : prompts.messages.back().text;
    }
    MessageKind LastKind() const { return prompts.messages.back().kind; }
};

TEST_F(BatchToolsTest, CreatedHiddenOnceWithTheMainWindow) {
    // Exactly one batch window exists before any menu command, hidden and without a parent widget.
    EXPECT_EQ(CountOpen<BatchFilesWindow>(), 1);
    EXPECT_FALSE(batch().isVisible());
    EXPECT_EQ(batch().windowTitle(), QString::fromUtf8(kTitle));
    EXPECT_EQ(batch().parentWidget(), nullptr);
    // After the restart the count is still one, so the new main window creates its own and the old
    // one is not left over.
    Restart();  // the old main window takes its batch window along
    EXPECT_EQ(CountOpen<BatchFilesWindow>(), 1);
}

// One menu command, the tab index it must select and that tab's caption.
struct PageCase {
    const char* command;
    int page;
    const char* caption;
};

const PageCase kPages[] = {
    {"batch.mergeSplit", 0, "文件合并/拆分"},
    {"batch.headerFooter", 1, "增/删_文件头/尾"},
    {"batch.encoding", 2, "编码转换"},
};

class BatchPagesTest : public BatchToolsTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(BatchPagesTest, MenuShowsTheWindowOnItsPage) {
    // Start from another page, so the command has to select its own.
    const PageCase& other = kPages[(GetParam().page + 1) % 3];
    Trigger(other.command);
    ASSERT_EQ(Find<QTabWidget>("pages").currentIndex(), other.page);
    Trigger(GetParam().command);
    EXPECT_TRUE(batch().isVisible());
    auto& pages = Find<QTabWidget>("pages");
    EXPECT_EQ(pages.currentIndex(), GetParam().page);
    EXPECT_EQ(pages.tabText(GetParam().page), QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(CountOpen<BatchFilesWindow>(), 1);
}

// Cases are named 1, 2 and 3 after their tab's position.
INSTANTIATE_TEST_SUITE_P(Menu, BatchPagesTest, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::to_string(info.param.page + 1); });

TEST_F(BatchToolsTest, ClosingOnlyHidesAndKeepsTheLists) {
    Trigger("batch.mergeSplit");
    AddFiles("mergeSplitList", {"/m.txt"});
    ChooseFolder("/out");
    ShowPage(2);
    AddFiles("conversionList", {"/c1.txt", "/c2.txt"});
    ShowPage(0);
    // The address is kept to prove that reopening shows this same instance and not a fresh one.
    BatchFilesWindow* before = &batch();
    EXPECT_TRUE(before->close());
    // Pending events are handled before the visibility check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(before->isVisible());
    Trigger("batch.encoding");
    EXPECT_EQ(&batch(), before);
    EXPECT_TRUE(batch().isVisible());
    EXPECT_EQ(Find<QTabWidget>("pages").currentIndex(), 2);
    EXPECT_EQ(Items("conversionList"), (QStringList{"/c1.txt", "/c2.txt"}));
    EXPECT_EQ(Items("mergeSplitList"), QStringList{"/m.txt"});
    // The chosen folder comes back with a separator added, as FolderChooser... checks.
    EXPECT_EQ(Find<QLineEdit>("outputFolder").text(), "/out" + kSep);
}

TEST_F(BatchToolsTest, ListButtonsAddDeleteAndClear) {
    Trigger("batch.headerFooter");
    AddFiles("headerFooterList", {"/a.txt", "/b.txt"});
    // Only the first add click opens a recorded chooser, and the title and filter asserted come
    // from that one.
    ASSERT_EQ(prompts.filesChoosers.size(), 1u);
    EXPECT_EQ(prompts.filesChoosers[0].title, kAddFilesTitle);
    EXPECT_EQ(prompts.filesChoosers[0].filter, kAddFilesFilter);
    AddFiles("headerFooterList", {"/a.txt"});  // the same file again is listed again
    Click("headerFooterListAdd");              // cancelled: nothing added
    EXPECT_EQ(Items("headerFooterList"), (QStringList{"/a.txt", "/b.txt", "/a.txt"}));

    auto& list = Find<QListWidget>("headerFooterList");
    ASSERT_TRUE(list.selectedItems().isEmpty());
    // With no row selected the delete button leaves all three rows.
    Click("headerFooterListDelete");  // nothing selected: nothing happens
    EXPECT_EQ(list.count(), 3);
    // Clicking the centre of row 1 selects "/b.txt", the only row the next delete removes.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
    Click("headerFooterListDelete");
    EXPECT_EQ(Items("headerFooterList"), (QStringList{"/a.txt", "/a.txt"}));
    EXPECT_TRUE(Items("mergeSplitList").isEmpty());  // each page has its own list
    Click("headerFooterListClear");
    EXPECT_TRUE(Items("headerFooterList").isEmpty());
}

TEST_F(BatchToolsTest, FolderChooserAppendsTheSeparatorAndCancelKeepsTheFolder) {
    Trigger("batch.mergeSplit");
    auto& folder = Find<QLineEdit>("outputFolder");
    // The folder field is read-only, so the chooser is its only way in.
    EXPECT_TRUE(folder.isReadOnly());
    EXPECT_TRUE(folder.text().isEmpty());
    ChooseFolder(dir.path());
    EXPECT_EQ(prompts.folderChoosers, std::vector<std::string>{kChooseFolderTitle});
    EXPECT_EQ(folder.text(), dir.path() + kSep);
    Click("chooseFolder");  // cancelled
    EXPECT_EQ(folder.text(), dir.path() + kSep);
    // A folder that already ends in the separator gets no second one.
    ChooseFolder(kSep);  // the root has its separator already
    EXPECT_EQ(folder.text(), kSep);
}

TEST_F(BatchToolsTest, MergeAndSplitCheckTheListThenTheFolder) {
    Trigger("batch.mergeSplit");
    for (const char* button : {"merge", "split"}) {
        prompts.messages.clear();
        Click(button);
        // With an empty list both buttons report the missing files before looking at the folder.
        EXPECT_EQ(LastMessage(), kNoMergeSplitFiles) << button;
    }
    Put("a.txt", "A");
    AddFiles("mergeSplitList", {Path("a.txt")});
    for (const char* button : {"merge", "split"}) {
        prompts.messages.clear();
        Click(button);
        EXPECT_EQ(LastMessage(), kNoFolder) << button;
        EXPECT_EQ(LastKind(), MessageKind::Notice);
    }
    // Neither button wrote anything: the folder still holds only the input file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});
}

TEST_F(BatchToolsTest, HeaderFooterChecksInOrder) {
    Trigger("batch.headerFooter");
    // Checks run in a fixed order: files, then header or footer, then the text; each run stops at
    // the first that fails.
    Click("run");
    EXPECT_EQ(LastMessage(), kNoHeaderFooterFiles);
    Put("a.txt", "abc");
    AddFiles("headerFooterList", {Path("a.txt")});
    Click("run");
    EXPECT_EQ(LastMessage(), kNoPosition);
    SetBox(Find<QCheckBox>("footer"), true);
    Click("run");
    EXPECT_EQ(LastMessage(), kNoKey);
    EXPECT_EQ(LastKind(), MessageKind::Notice);
    // Exactly one message per click, and the file was left untouched.
    EXPECT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(Get("a.txt"), "abc");
}

TEST_F(BatchToolsTest, MergeNamesTheFileFromTheClock) {
    Trigger("batch.mergeSplit");
    Put("a.txt", "A");
    Put("b.txt", "B");
    AddFiles("mergeSplitList", {Path("a.txt"), Path("b.txt")});
    ChooseFolder(dir.path());
    Click("merge");
    EXPECT_EQ(LastMessage(), kMerged);
    EXPECT_EQ(LastKind(), MessageKind::Notice);
    // 2017-10-16 13:04:35 from the fixed clock.
    EXPECT_EQ(Get("2017101613435_合并.txt"), "A\r\nB");

    // Choosing the custom separator replaces the CR LF placed between files in the first merge.
    SetBox(Find<QRadioButton>("custom"), true);
    Retype(Find<QLineEdit>("customSeparator"), QString::fromUtf8("中"));
    Click("merge");
    // A second merge in the same clock second gets "_2" before the suffix, and the typed character
    // is written as encoded bytes rather than UTF-8.
    EXPECT_EQ(Get("2017101613435_2_合并.txt"), "A\xD6\xD0" "B");
}

TEST_F(BatchToolsTest, MergeNamesTheFilesItSkippedAsAnError) {
    Trigger("batch.mergeSplit");
    Put("a.txt", "A");
    AddFiles("mergeSplitList", {Path("a.txt"), Path("gone.txt")});
    ChooseFolder(dir.path());
    Click("merge");
    EXPECT_EQ(LastKind(), MessageKind::Error);
    // Skipped files are listed one per line after the heading, each as the unreadable note, a
    // full-width colon and the path.
    EXPECT_EQ(LastMessage(), std::string(kMergedWithSkips) + "\n" + kUnreadable + "：" +
                                 Path("gone.txt").toStdString());
    // The readable file is still merged on its own.
    EXPECT_EQ(Get("2017101613435_合并.txt"), "A");

    ChooseFolder(Path("no-such-folder"));
    Click("merge");
    EXPECT_EQ(LastKind(), MessageKind::Error);
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // the failure text whatever follows.
    EXPECT_EQ(LastMessage().rfind(kMergeFailed, 0), 0u) << LastMessage();
}

TEST_F(BatchToolsTest, SplitReportsCompletionOnlyWhenAllWent) {
    Trigger("batch.mergeSplit");
    ASSERT_TRUE(QDir(dir.path()).mkdir("in"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    // Each line becomes its own file named after the input with _1, _2 and so on, without its line
    // end.
    Put("in/x.txt", "1\r\n2\r\n");
    AddFiles("mergeSplitList", {Path("in/x.txt")});
    ChooseFolder(Path("out"));
    Click("split");
    EXPECT_EQ(LastMessage(), kSplitDone);
    EXPECT_EQ(Get("out/x_1.txt"), "1");
    EXPECT_EQ(Get("out/x_2.txt"), "2");

    // The list now holds x.txt and gone.txt; the report names only gone.txt, so one failed file
    // turns the completion notice into an error.
    AddFiles("mergeSplitList", {Path("in/gone.txt")});
    Click("split");
    EXPECT_EQ(LastKind(), MessageKind::Error);
    EXPECT_EQ(LastMessage(), std::string(kSplitFailed) + "\n" + kUnreadable + "：" +
                                 Path("in/gone.txt").toStdString());
}

TEST_F(BatchToolsTest, HeaderFooterRunsSilentlyAndNamesWhatItLeftAlone) {
    Trigger("batch.headerFooter");
    Put("a.txt", "abc");
    AddFiles("headerFooterList", {Path("a.txt")});
    SetBox(Find<QCheckBox>("header"), true);
    SetBox(Find<QCheckBox>("backup"), true);
    PasteInto(Find<QLineEdit>("key"), QString::fromUtf8("文"));
    Click("run");
    // A successful run shows no message at all.
    EXPECT_TRUE(prompts.messages.empty()) << LastMessage();
    EXPECT_EQ(Get("a.txt"), "\xCE\xC4" "abc");
    // The backup keeps the content from before the header was added.
    EXPECT_EQ(Get("a.txt.bak"), "abc");

    SetBox(Find<QRadioButton>("removeMode"), true);
    AddFiles("headerFooterList", {Path("gone.txt")});
    Click("run");
    // Remove mode takes the same key off the header, giving back the original text.
    EXPECT_EQ(Get("a.txt"), "abc");
    EXPECT_EQ(LastKind(), MessageKind::Error);
    EXPECT_EQ(LastMessage(), std::string(kHeaderFooterFailed) + "\n" + kUnreadable + "：" +
                                 Path("gone.txt").toStdString());
    // The unreadable file is reported but not created.
    EXPECT_FALSE(QFileInfo::exists(Path("gone.txt")));
}

}  // namespace
}  // namespace scribbet
