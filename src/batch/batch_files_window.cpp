/*
 * Builds a four-page window for batch work on lists of files: merge and split, adding or removing
 * a header or footer, encoding conversion, and running a recipe over files. Each page has its own
 * file list and a button. The button reads the page's widgets, validates the choice, calls the
 * batch function and reports the outcome through Prompts. Merge, split, header/footer and recipe
 * runs go through RunLong with FinishBegun cancelling. Conversion is called directly on the
 * interface thread. ShowPage selects a page by using a BatchPage value as the tab index.
 */
#include "batch/batch_files_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "batch/encoding_convert.h"
#include "batch/header_footer.h"
#include "batch/merge_split.h"
#include "batch/recipe_batch.h"
#include "core/code_page.h"
#include "core/tool_windows.h"
#include "platform/long_work.h"

namespace scribbet {
namespace {

constexpr char kTitle[] = "文件批量操作";
constexpr char kMergeSplitPage[] = "文件合并/拆分";
constexpr char kHeaderFooterPage[] = "增/删_文件头/尾";
constexpr char kConversionPage[] = "编码转换";

constexpr char kFileList[] = "文件列表";
constexpr char kAddFiles[] = "添加";
constexpr char kDeleteFile[] = "删除";
constexpr char kClearFiles[] = "清空";
constexpr char kAddFilesTitle[] = "请选择要添加的文件：";
constexpr char kAddFilesFilter[] =
    "文本文件(*.txt)|*.txt|配置文件(*.ini)|*.ini|BAT文件(*.bat)|*.bat|VBS文件(*.vbs)|*.vbs|"
    "网页(*.htm)|*.htm|网页(*.html)|*.html|所有文件(*.*)|*.*";

constexpr char kSeparatorGroup[] = "合并/拆分符号";
constexpr char kLineBreak[] = "换行符";
constexpr char kCustom[] = "自定义：";
constexpr char kChooseFolder[] = "选择保存目录";
constexpr char kChooseFolderTitle[] = "请选择保存目录：";
constexpr char kMerge[] = "合并";
constexpr char kSplit[] = "拆分";
constexpr char kNoMergeSplitFiles[] = "未选择要拆分/合并的文件！";
constexpr char kNoFolder[] = "未选择拆分/合并后保存的目录！";
constexpr char kMerged[] = "文件合并成功！";
constexpr char kMergeFailed[] = "文件合并失败！";
constexpr char kMergedWithSkips[] = "文件已合并，但以下文件未能合并：";
constexpr char kSplitDone[] = "文件拆分完成！";
constexpr char kSplitFailed[] = "文件拆分失败！";

constexpr char kModeGroup[] = "增加/删除";
constexpr char kAddMode[] = "增加";
constexpr char kRemoveMode[] = "删除";
constexpr char kPositionGroup[] = "文件头/尾";
constexpr char kHeader[] = "文件头";
constexpr char kFooter[] = "文件尾";
constexpr char kKey[] = "关键字：";
constexpr char kBackup[] = "将原文件备份到*.bak";
constexpr char kRun[] = "执行";
constexpr char kNoHeaderFooterFiles[] = "未添加需要 增删文件头尾的文件！";
constexpr char kNoPosition[] = "需要增删 文件头，还是尾？";
constexpr char kNoKey[] = "未填写需要增删的文本！";
constexpr char kHeaderFooterFailed[] = "以下文件未能修改：";

constexpr char kTargetGroup[] = "目标编码";
constexpr char kToAnsi[] = "ANSI (GBK/GB18030)";
constexpr char kToUtf8[] = "UTF-8";
constexpr char kToUtf8Bom[] = "UTF-8 (带BOM)";
constexpr char kConvert[] = "转换";
constexpr char kNoConversionFiles[] = "未添加需要转换编码的文件！";
constexpr char kConversionFailed[] = "以下文件未能转换：";

// "编码转换完成：转换 2 个文件，1 个文件已是目标编码。"
std::string ConversionSummary(const ConversionOutcome& outcome) {
    // The counts come from the outcome's converted and unchanged lists. Failures are listed by the
    // caller, after this summary.
    return "编码转换完成：转换 " + std::to_string(outcome.converted.size()) + " 个文件，" +
           std::to_string(outcome.unchanged.size()) + " 个文件已是目标编码。";
}

constexpr char kRecipePage[] = "批量处理";
constexpr char kRecipeGroup[] = "配方";
constexpr char kChooseRecipe[] = "选择配方";
constexpr char kChooseRecipeTitle[] = "请选择配方：";
constexpr char kRecipeBackup[] = "保留备份(.bak)";
constexpr char kStartRecipe[] = "开始";
constexpr char kNoRecipeFiles[] = "未添加需要批量处理的文件！";
constexpr char kNoRecipe[] = "未选择配方！";
constexpr char kRecipeUnreadable[] = "无法读取配方文件。";
constexpr char kBadRecipe[] = "配方有误，未作更改：\n";
constexpr char kFilesStopping[] = "正在停止：处理中的文件处理完即停…";
constexpr char kRecipeFailed[] = "以下文件未作更改：";

// The batch tools write files as they go: a cancel lets the file in hand
// finish and then tells what was done, never drops a result that is already
// on disk.
LongWorkOptions FilesWorkOptions() {
    LongWorkOptions options;
    // FinishBegun lets the file in progress complete. The stopping text is shown while it does.
    options.cancel = CancelMode::FinishBegun;
    options.stopping = kFilesStopping;
    return options;
}

// "批量处理完成：修改 2 个文件，1 个文件未变，0 个文件失败。"
std::string RecipeSummary(const RecipeBatchOutcome& outcome) {
    // The heading is chosen by skipped: any skipped file selects the cancelled heading. Example: 2
    // changed, 1 unchanged, 0 failed and 3 skipped give the cancelled heading, the three counts,
    // then 3 files not processed, then the closing full stop.
    std::string summary = outcome.skipped.empty() ? "批量处理完成：" : "批量处理已取消：";
    summary += "修改 " + std::to_string(outcome.changed.size()) + " 个文件，" +
               std::to_string(outcome.unchanged.size()) + " 个文件未变，" +
               std::to_string(outcome.failed.size()) + " 个文件失败";
    if (!outcome.skipped.empty()) {
        summary += "，" + std::to_string(outcome.skipped.size()) + " 个文件未处理";
    }
    return summary + "。";
}

std::string RecipeFaultText(const RecipeFileFailure& failure, const Recipe& recipe) {
    switch (failure.fault) {
        case RecipeFault::Unreadable:
            return "无法读取";
        case RecipeFault::Refused: {
            // failure.step is zero-based, so index 0 is reported as step 1, with that step's
            // source and the error the run gave.
            const RecipeStep& step = recipe.steps[failure.step];
            return "第 " + std::to_string(failure.step + 1) + " 步（" + step.source +
                   "）未能执行：" + failure.error;
        }
        case RecipeFault::WouldLoseBytes:
            return "文本在 0x00 或 0x1A 处截止，写回会丢失其后的字节";
        case RecipeFault::BackupFailed:
            return "无法备份";
        case RecipeFault::Unwritable:
            return "无法写入";
    }
    // Reached only for a fault value outside the listed cases.
    return "无法写入";
}

constexpr char kUnreadable[] = "无法读取";
constexpr char kUnwritable[] = "无法写入";
constexpr char kBackupFailed[] = "无法备份";
constexpr char kNotLossless[] = "含无法无损转换的字节";
constexpr char kOldBytesKeptIn[] = "；原内容保存在：";

// Every string constant here is UTF-8 and is converted through this function for Qt.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// BackupFailed, and any value not listed, maps to the backup message.
const char* FaultText(FileFault fault) {
    switch (fault) {
        case FileFault::Unreadable:
            return kUnreadable;
        case FileFault::Unwritable:
            return kUnwritable;
        case FileFault::NotLossless:
            return kNotLossless;
        case FileFault::BackupFailed:
            break;
    }
    return kBackupFailed;
}

QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(Text(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // No button becomes the default just by having focus. Each page that needs Enter sets its own
    // default button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

BatchFilesWindow::BatchFilesWindow(Files& files, Prompts& prompts, const Clock& clock,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), m_files(files), m_prompts(prompts), m_clock(clock) {
    setWindowTitle(Text(kTitle));
    // Its close box only hides it; the program ends with the main window.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    // The tabs are added in the order merge/split, header/footer, conversion, recipe, which
    // ShowPage relies on.
    m_pages->addTab(MakeMergeSplitPage(), Text(kMergeSplitPage));
    m_pages->addTab(MakeHeaderFooterPage(), Text(kHeaderFooterPage));
    m_pages->addTab(MakeConversionPage(), Text(kConversionPage));
    m_pages->addTab(MakeRecipePage(), Text(kRecipePage));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    UseToolWindowKeys(*this);
}

void BatchFilesWindow::ShowPage(BatchPage page) {
    // The BatchPage value is cast straight to the tab index, so its order must match the addTab
    // calls in the constructor.
    m_pages->setCurrentIndex(static_cast<int>(page));
    ToolWindows::BringToFront(*this);
    // Focus goes to the first field of the page now shown.
    FocusFirstField(*m_pages->currentWidget());
}

// Sets the caller's member pointer through the list reference. It names the three buttons after
// the list, so mergeSplitList gives mergeSplitListAdd, mergeSplitListDelete and
// mergeSplitListClear.
QWidget* BatchFilesWindow::MakeFileList(const QString& name, QListWidget*& list, QWidget* page) {
    // Made in its page first, so that Tab reaches the list before the
    // options beside it, as they are laid out.
    auto* group = new QGroupBox(Text(kFileList), page);
    list = new QListWidget(group);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumWidth(320);

    const std::string prefix = name.toStdString();
    auto* add = Button(kAddFiles, (prefix + "Add").c_str(), group);
    auto* remove = Button(kDeleteFile, (prefix + "Delete").c_str(), group);
    auto* clear = Button(kClearFiles, (prefix + "Clear").c_str(), group);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(clear);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(group);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);

    // The pointer value is copied, so the lambdas do not depend on the reference parameter after
    // this returns.
    QListWidget* target = list;
    connect(add, &QPushButton::clicked, this, [this, target] { AddFilesToList(*target); });
    connect(remove, &QPushButton::clicked, this, [target] {
        // Single selection means at most one item is selected. Deleting that item removes it from
        // the list, and with no selection nothing happens.
        const QList<QListWidgetItem*> selected = target->selectedItems();
        if (!selected.isEmpty()) delete selected.front();
    });
    connect(clear, &QPushButton::clicked, this, [target] { target->clear(); });
    return group;
}

QWidget* BatchFilesWindow::MakeMergeSplitPage() {
    auto* page = new QWidget;
    // The file list is made before the other widgets, so Tab order follows the layout.
    QWidget* files = MakeFileList(QStringLiteral("mergeSplitList"), m_mergeSplitList, page);

    auto* separatorGroup = new QGroupBox(Text(kSeparatorGroup), page);
    m_lineBreak = new QRadioButton(Text(kLineBreak), separatorGroup);
    m_lineBreak->setObjectName(QStringLiteral("lineBreak"));
    // Line break is the default separator. The custom field is used only when line break is not
    // checked.
    m_lineBreak->setChecked(true);
    m_custom = new QRadioButton(Text(kCustom), separatorGroup);
    m_custom->setObjectName(QStringLiteral("custom"));
    m_customSeparator = new QLineEdit(separatorGroup);
    m_customSeparator->setObjectName(QStringLiteral("customSeparator"));
    auto* separatorLayout = new QGridLayout(separatorGroup);
    separatorLayout->addWidget(m_lineBreak, 0, 0, 1, 2);
    separatorLayout->addWidget(m_custom, 1, 0);
    separatorLayout->addWidget(m_customSeparator, 1, 1);

    m_outputFolder = new QLineEdit(page);
    m_outputFolder->setObjectName(QStringLiteral("outputFolder"));
    // The field is read-only, so the folder changes only through ChooseOutputFolder.
    m_outputFolder->setReadOnly(true);
    auto* chooseFolder = Button(kChooseFolder, "chooseFolder", page);
    auto* merge = Button(kMerge, "merge", page);
    merge->setDefault(true);  // Enter in a field of this page
    auto* split = Button(kSplit, "split", page);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(merge);
    actions->addWidget(split);

    auto* options = new QVBoxLayout;
    options->addWidget(separatorGroup);
    options->addWidget(m_outputFolder);
    options->addWidget(chooseFolder);
    options->addStretch();
    options->addLayout(actions);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(files, 1);
    layout->addLayout(options);

    connect(chooseFolder, &QPushButton::clicked, this, [this] { ChooseOutputFolder(); });
    connect(merge, &QPushButton::clicked, this, [this] { StartMerge(); });
    connect(split, &QPushButton::clicked, this, [this] { StartSplit(); });
    return page;
}

QWidget* BatchFilesWindow::MakeHeaderFooterPage() {
    auto* page = new QWidget;
    QWidget* files = MakeFileList(QStringLiteral("headerFooterList"), m_headerFooterList, page);

    auto* modeGroup = new QGroupBox(Text(kModeGroup), page);
    m_addMode = new QRadioButton(Text(kAddMode), modeGroup);
    m_addMode->setObjectName(QStringLiteral("addMode"));
    // Add is the default mode. Neither header nor footer starts checked.
    m_addMode->setChecked(true);
    m_removeMode = new QRadioButton(Text(kRemoveMode), modeGroup);
    m_removeMode->setObjectName(QStringLiteral("removeMode"));
    auto* modeLayout = new QHBoxLayout(modeGroup);
    modeLayout->addWidget(m_addMode);
    modeLayout->addWidget(m_removeMode);

    auto* positionGroup = new QGroupBox(Text(kPositionGroup), page);
    m_header = new QCheckBox(Text(kHeader), positionGroup);
    m_header->setObjectName(QStringLiteral("header"));
    m_footer = new QCheckBox(Text(kFooter), positionGroup);
    m_footer->setObjectName(QStringLiteral("footer"));
    auto* positionLayout = new QHBoxLayout(positionGroup);
    positionLayout->addWidget(m_header);
    positionLayout->addWidget(m_footer);

    auto* keyLabel = new QLabel(Text(kKey), page);
    m_key = new QLineEdit(page);
    m_key->setObjectName(QStringLiteral("key"));
    keyLabel->setBuddy(m_key);
    auto* keyLayout = new QHBoxLayout;
    keyLayout->addWidget(keyLabel);
    keyLayout->addWidget(m_key);

    m_backup = new QCheckBox(Text(kBackup), page);
    m_backup->setObjectName(QStringLiteral("backup"));
    auto* run = Button(kRun, "run", page);
    run->setDefault(true);  // Enter in a field of this page
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(run);

    auto* options = new QVBoxLayout;
    options->addWidget(modeGroup);
    options->addWidget(positionGroup);
    options->addLayout(keyLayout);
    options->addWidget(m_backup);
    options->addStretch();
    options->addLayout(actions);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(files, 1);
    layout->addLayout(options);

    connect(run, &QPushButton::clicked, this, [this] { StartHeaderFooter(); });
    return page;
}

QWidget* BatchFilesWindow::MakeConversionPage() {
    auto* page = new QWidget;
    QWidget* files = MakeFileList(QStringLiteral("conversionList"), m_conversionList, page);

    auto* targetGroup = new QGroupBox(Text(kTargetGroup), page);
    m_toAnsi = new QRadioButton(Text(kToAnsi), targetGroup);
    m_toAnsi->setObjectName(QStringLiteral("toAnsi"));
    // ANSI is the default target. StartConversion falls back to UTF-8 with BOM when neither of the
    // first two is checked.
    m_toAnsi->setChecked(true);
    m_toUtf8 = new QRadioButton(Text(kToUtf8), targetGroup);
    m_toUtf8->setObjectName(QStringLiteral("toUtf8"));
    m_toUtf8Bom = new QRadioButton(Text(kToUtf8Bom), targetGroup);
    m_toUtf8Bom->setObjectName(QStringLiteral("toUtf8Bom"));
    auto* targetLayout = new QVBoxLayout(targetGroup);
    targetLayout->addWidget(m_toAnsi);
    targetLayout->addWidget(m_toUtf8);
    targetLayout->addWidget(m_toUtf8Bom);

    m_conversionBackup = new QCheckBox(Text(kBackup), page);
    m_conversionBackup->setObjectName(QStringLiteral("conversionBackup"));
    auto* convert = Button(kConvert, "convert", page);
    convert->setDefault(true);  // Enter in a field of this page
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(convert);

    auto* options = new QVBoxLayout;
    options->addWidget(targetGroup);
    options->addWidget(m_conversionBackup);
    options->addStretch();
    options->addLayout(actions);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(files, 1);
    layout->addLayout(options);

    connect(convert, &QPushButton::clicked, this, [this] { StartConversion(); });
    return page;
}

QWidget* BatchFilesWindow::MakeRecipePage() {
    auto* page = new QWidget;
    QWidget* files = MakeFileList(QStringLiteral("recipeList"), m_recipeList, page);

    auto* recipeGroup = new QGroupBox(Text(kRecipeGroup), page);
    // The path field is editable, so a recipe path can be typed as well as chosen.
    m_recipePath = new QLineEdit(recipeGroup);
    m_recipePath->setObjectName(QStringLiteral("recipePath"));
    m_recipePath->setMinimumWidth(200);
    auto* choose = Button(kChooseRecipe, "chooseRecipe", recipeGroup);
    auto* recipeLayout = new QVBoxLayout(recipeGroup);
    recipeLayout->addWidget(m_recipePath);
    recipeLayout->addWidget(choose, 0, Qt::AlignRight);

    m_recipeBackup = new QCheckBox(Text(kRecipeBackup), page);
    m_recipeBackup->setObjectName(QStringLiteral("recipeBackup"));
    auto* start = Button(kStartRecipe, "startRecipe", page);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(start);

    auto* options = new QVBoxLayout;
    options->addWidget(recipeGroup);
    options->addWidget(m_recipeBackup);
    options->addStretch();
    options->addLayout(actions);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(files, 1);
    layout->addLayout(options);

    connect(choose, &QPushButton::clicked, this, [this] { ChooseRecipe(); });
    connect(start, &QPushButton::clicked, this, [this] { StartRecipe(); });
    return page;
}

void BatchFilesWindow::AddFilesToList(QListWidget& list) {
    // Chosen paths are appended in the order returned. Paths already in the list are not checked
    // for repeats.
    for (const std::string& path : m_prompts.ChooseFiles(kAddFilesTitle, kAddFilesFilter)) {
        list.addItem(QString::fromStdString(path));
    }
}

void BatchFilesWindow::ChooseOutputFolder() {
    // A cancelled browser keeps the folder chosen before.
    const std::optional<std::string> folder = m_prompts.ChooseFolder(kChooseFolderTitle);
    if (!folder) return;
    std::string prefix = *folder;
    // Makes sure the folder ends in kPathSeparator: one is added if missing, an existing one is
    // kept, and an empty folder becomes the separator alone.
    if (prefix.empty() || prefix.back() != kPathSeparator) prefix += kPathSeparator;
    m_outputFolder->setText(QString::fromStdString(prefix));
}

std::vector<std::string> BatchFilesWindow::Paths(const QListWidget& list) {
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(list.count()));
    // Each item's text is read in list order. An empty list gives an empty vector.
    for (int i = 0; i < list.count(); ++i) paths.push_back(list.item(i)->text().toStdString());
    return paths;
}

bool BatchFilesWindow::MergeSplitReady(const std::vector<std::string>& sources) {
    // The folder field text is passed as shown, trailing separator included. Any result other than
    // Ready shows its notice and stops.
    switch (CheckMergeSplit(sources, m_outputFolder->text().toStdString())) {
        case MergeSplitCheck::NoFiles:
            m_prompts.ShowMessage(MessageKind::Notice, kNoMergeSplitFiles);
            return false;
        case MergeSplitCheck::NoFolder:
            m_prompts.ShowMessage(MessageKind::Notice, kNoFolder);
            return false;
        case MergeSplitCheck::Ready:
            break;
    }
    return true;
}

std::string BatchFilesWindow::Separator() const {
    if (m_lineBreak->isChecked()) return std::string(kBatchLineBreak);
    // Custom text goes from Qt to UTF-8, then through EncodeAnsi, then to raw bytes. An empty
    // custom field gives an empty separator.
    return TextToBytes(EncodeAnsi(m_customSeparator->text().toUtf8().toStdString()));
}

void BatchFilesWindow::ShowFailures(const std::string& headline, const std::vector<FileFailure>& failed) {
    std::string text = headline;
    for (const FileFailure& failure : failed) {
        // Each failure adds one line: the fault text, a full-width colon and the path. Where the
        // failure names a place for the old bytes, that place is added too.
        text.append("\n").append(FaultText(failure.fault)).append("：").append(failure.path);
        if (!failure.oldBytesKeptIn.empty()) {
            text.append(kOldBytesKeptIn).append(failure.oldBytesKeptIn);
        }
    }
    m_prompts.ShowMessage(MessageKind::Error, text);
}

void BatchFilesWindow::StartMerge() {
    // The separator and the list are read on the interface thread before validation. The worker
    // gets copies of them, plus the folder text and the time taken now.
    const std::string separator = Separator();
    const std::vector<std::string> sources = Paths(*m_mergeSplitList);
    if (!MergeSplitReady(sources)) return;
    const auto run = RunLong(this, kMerge,
                             [&files = m_files, sources, separator,
                              folder = m_outputFolder->text().toStdString(),
                              at = CurrentDateTime(m_clock)](Progress& progress) {
                                 return MergeFiles(files, sources, separator, folder, at, progress);
                             },
                             FilesWorkOptions());
    // A stop before the end writes no merged file; a run that ended before
    // the stop was seen has written it, and says so.
    if (!run || run->stopped) return;
    const BatchOutcome& outcome = *run;
    // No written file means the merge failed. A written file with failures means some sources were
    // left out. Otherwise the merge succeeded.
    if (outcome.written.empty()) {
        ShowFailures(kMergeFailed, outcome.failed);
    } else if (!outcome.failed.empty()) {
        ShowFailures(kMergedWithSkips, outcome.failed);
    } else {
        m_prompts.ShowMessage(MessageKind::Notice, kMerged);
    }
}

void BatchFilesWindow::StartSplit() {
    const std::string separator = Separator();
    const std::vector<std::string> sources = Paths(*m_mergeSplitList);
    if (!MergeSplitReady(sources)) return;
    const auto run = RunLong(this, kSplit,
                             [&files = m_files, sources, separator,
                              folder = m_outputFolder->text().toStdString()](Progress& progress) {
                                 return SplitFiles(files, sources, separator, folder, progress);
                             },
                             FilesWorkOptions());
    if (!run || run->stopped) return;  // the files split so far keep their pieces
    const BatchOutcome& outcome = *run;
    if (!outcome.failed.empty()) {
        ShowFailures(kSplitFailed, outcome.failed);
    } else {
        m_prompts.ShowMessage(MessageKind::Notice, kSplitDone);
    }
}

void BatchFilesWindow::StartHeaderFooter() {
    const std::vector<std::string> paths = Paths(*m_headerFooterList);
    // The key goes through the same UTF-8, EncodeAnsi and bytes path as the custom separator.
    const ByteBuffer key = TextToBytes(EncodeAnsi(m_key->text().toUtf8().toStdString()));
    HeaderFooterChoice choice;
    choice.mode = m_addMode->isChecked() ? HeaderFooterMode::Add : HeaderFooterMode::Remove;
    choice.header = m_header->isChecked();
    choice.footer = m_footer->isChecked();
    choice.backup = m_backup->isChecked();
    // Validation runs before any file is touched, and each failing case shows its own notice.
    switch (CheckHeaderFooter(paths, key, choice)) {
        case HeaderFooterCheck::NoFiles:
            m_prompts.ShowMessage(MessageKind::Notice, kNoHeaderFooterFiles);
            return;
        case HeaderFooterCheck::NoPosition:
            m_prompts.ShowMessage(MessageKind::Notice, kNoPosition);
            return;
        case HeaderFooterCheck::NoKey:
            m_prompts.ShowMessage(MessageKind::Notice, kNoKey);
            return;
        case HeaderFooterCheck::Ready:
            break;
    }
    const auto run = RunLong(this, kHeaderFooterPage,
                             [&files = m_files, paths, key, choice](Progress& progress) {
                                 return ChangeHeaderFooter(files, paths, key, choice, progress);
                             },
                             FilesWorkOptions());
    if (!run || run->stopped) return;  // the files changed so far stay changed
    const BatchOutcome& outcome = *run;
    // A run that went well says nothing.
    if (!outcome.failed.empty()) ShowFailures(kHeaderFooterFailed, outcome.failed);
}

void BatchFilesWindow::StartConversion() {
    const std::vector<std::string> paths = Paths(*m_conversionList);
    // Only an empty list is refused here. The conversion then runs without RunLong.
    if (paths.empty()) {
        m_prompts.ShowMessage(MessageKind::Notice, kNoConversionFiles);
        return;
    }
    // The radios are checked in order: ANSI, then UTF-8, else UTF-8 with BOM.
    const EncodingTarget target = m_toAnsi->isChecked()   ? EncodingTarget::Ansi
                                  : m_toUtf8->isChecked() ? EncodingTarget::Utf8
                                                          : EncodingTarget::Utf8Bom;
    const ConversionOutcome outcome =
        ConvertFiles(m_files, paths, target, m_conversionBackup->isChecked());
    if (outcome.failed.empty()) {
        m_prompts.ShowMessage(MessageKind::Notice, ConversionSummary(outcome));
    } else {
        // With failures, the summary still comes first, then the failure heading and one line per
        // file.
        ShowFailures(ConversionSummary(outcome) + "\n" + kConversionFailed, outcome.failed);
    }
}

}  // namespace scribbet

namespace scribbet {

void BatchFilesWindow::ChooseRecipe() {
    // A cancelled chooser leaves the path field unchanged.
    const std::optional<std::string> path = m_prompts.ChooseFile(ChooserKind::Open, kChooseRecipeTitle);
    if (path) m_recipePath->setText(QString::fromStdString(*path));
}

void BatchFilesWindow::StartRecipe() {
    const std::vector<std::string> paths = Paths(*m_recipeList);
    if (paths.empty()) {
        m_prompts.ShowMessage(MessageKind::Notice, kNoRecipeFiles);
        return;
    }
    const std::string recipePath = m_recipePath->text().toStdString();
    // The path is taken from the field as typed, and only an empty field is refused before the
    // file is read.
    if (recipePath.empty()) {
        m_prompts.ShowMessage(MessageKind::Notice, kNoRecipe);
        return;
    }
    const std::optional<ByteBuffer> recipeText = m_files.ReadFile(recipePath);
    if (!recipeText) {
        m_prompts.ShowMessage(MessageKind::Error, kRecipeUnreadable);
        return;
    }
    // The recipe is parsed with EncodeAnsi, as in the single-document recipe run. An invalid
    // recipe stops before any file is touched, with the parse error appended.
    const ParsedRecipe parsed = ParseRecipe(*recipeText, EncodeAnsi);
    if (!parsed.recipe) {
        m_prompts.ShowMessage(MessageKind::Error, kBadRecipe + parsed.error);
        return;
    }

    // Cancel lets files already begun finish, so none is left half written;
    // the summary then says which were done.
    const LongWorkOptions options = FilesWorkOptions();
    const bool backup = m_recipeBackup->isChecked();
    const std::optional<RecipeBatchOutcome> run = RunLong(
        this, kRecipePage,
        [&files = m_files, &recipe = *parsed.recipe, &paths, backup](Progress& progress) {
            return RunRecipeOnFiles(files, recipe, paths, backup, progress);
        },
        options);
    if (!run) return;  // FinishBegun keeps every result
    const RecipeBatchOutcome& outcome = *run;

    // RecipeSummary tells a completed run from a cancelled one by whether any file was skipped.
    std::string summary = RecipeSummary(outcome);
    if (outcome.failed.empty()) {
        m_prompts.ShowMessage(MessageKind::Notice, summary);
        return;
    }
    summary.append("\n").append(kRecipeFailed);
    for (const RecipeFileFailure& failure : outcome.failed) {
        // Each failed file gets its fault text, which includes the step number and source for a
        // refusal, then the path.
        summary.append("\n").append(RecipeFaultText(failure, *parsed.recipe)).append("：").append(failure.path);
    }
    m_prompts.ShowMessage(MessageKind::Error, summary);
}

}  // namespace scribbet
