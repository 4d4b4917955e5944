/*
 * The editor's main window. It builds its menu bar from the MainMenu table, records each action by
 * command name, and runs every menu action through RunCommand; file work goes to m_fileCommands
 * and editing to the edit area. A status bar shows the caret's place and selection, the document's
 * counts, its line ends and its encoding. Two single-shot timers refresh these once changes pause.
 * Counts handed over by a file load are reused until the document changes, so the text need not be
 * counted again. The geometry, maximised state and word wrap are read from the settings store at
 * start and written back when the window is destroyed.
 */
#include "core/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <sstream>

#include "core/about_window.h"
#include "platform/long_work.h"
#include "platform/system_memory.h"
#include "core/text_counts.h"

namespace scribbet {
namespace {

constexpr char kProductTitle[] = "PendrelScribbet V2.6 BY Orvald";
constexpr char kContactHint[] = "定做软件、提交软件建议或意见，请点击这里！";
// The picture's side in pixels, used both to draw it and by LayoutMainWindow to place it.
constexpr int kPictureSize = 21;

constexpr char kEncodingTip[] = "文件编码：点击可按其他编码重新打开或保存";
constexpr char kLineEndsTip[] = "换行符";
constexpr char kNoLineEnds[] = "无换行";
constexpr char kReopenAs[] = "按此编码重新打开：";
constexpr char kSaveAs[] = "保存为此编码：";
constexpr char kAnsiName[] = "ANSI (GBK/GB18030)";
constexpr char kUtf8Name[] = "UTF-8";
constexpr char kUtf8BomName[] = "UTF-8 (带BOM)";
constexpr char kMixedLineEnds[] = "混合";
// Line ends are counted once typing pauses, not at every key.
constexpr int kLineEndsDelayMs = 300;
// The caret's place is shown once the keys pause: a held arrow key does not
// count along a long line at every step.
constexpr int kPositionDelayMs = 60;
// QString::arg fills %1 with the 1-based line and %2 with the 1-based column, as ShowPosition
// computes them.
constexpr char kPositionText[] = "第 %1 行，第 %2 列";
// Filled by ShowPosition with the selection's character count and its size in bytes in the file's
// encoding.
constexpr char kSelectionText[] = "已选 %1 字符，%2 字节";
// Filled by ShowCounts with hanzi, the other characters without line-end characters, and the line
// ends plus one.
constexpr char kCountsText[] = "汉字 %1，其他字符 %2，行 %3";
constexpr char kPositionTip[] = "光标所在行和列（一个汉字算一列）";
constexpr char kCountsTip[] = "全文的汉字数、其他字符数（不含换行符）和行数";

// The names of the window's state in the settings store.
constexpr char kGeometryName[] = "窗口位置";
constexpr char kMaximizedName[] = "窗口最大化";
constexpr char kWordWrapName[] = "自动换行";
// A stored width or height below this is rejected by ParseGeometry, so a window saved tiny does
// not come back that way.
constexpr int kSmallestWindow = 200;

// "x,y,width,height"; nothing for any other text or a size below the smallest.
std::optional<QRect> ParseGeometry(const std::string& text) {
    // Reads four integers separated by single commas. The comma is preset, so the first round
    // reads only a number. For example, "10,20,640,480" gives QRect(10,20,640,480); "10,20,640"
    // fails on the missing fourth value, and "10,20,150,480" is refused for its width.
    std::istringstream in(text);
    int values[4];
    char comma = ',';
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && !(in >> comma)) return std::nullopt;
        if (comma != ',' || !(in >> values[i])) return std::nullopt;
    }
    in >> std::ws;
    // Trailing white space is allowed. Any other trailing text, such as a fifth value, makes the
    // whole text invalid.
    if (!in.eof()) return std::nullopt;
    if (values[2] < kSmallestWindow || values[3] < kSmallestWindow) return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

// The rectangle moved and shrunk into the screen it mostly lies on, or onto
// the primary screen when it lies on none (a screen unplugged since).
QRect FitToScreens(const QRect& rect) {
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    // Picks the screen whose available area shares the most pixels with the rectangle. Only a
    // strictly larger area wins, so ties go to the earlier screen, and a rectangle on no screen
    // leaves none chosen.
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(rect);
        // The area is multiplied in 64 bits so that large screens cannot overflow int.
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (!best) best = QGuiApplication::primaryScreen();
    // With no screen at all, the rectangle is returned unchanged.
    if (!best) return rect;
    // Room for the frame the window system puts around the window, so that
    // its title bar stays on the screen.
    const QRect screen = best->availableGeometry().marginsRemoved(QMargins(8, 32, 8, 8));
    // The size is shrunk to the screen first, so the clamps below always have a low bound no
    // greater than the high one. Example: an available area of 0,0 1920x1040 becomes 8,32
    // 1904x1000. A 600x400 window at 1800,100 keeps its size, moves to left 1312 (1911 + 1 - 600)
    // and keeps top 100.
    QRect fitted(rect.topLeft(), rect.size().boundedTo(screen.size()));
    fitted.moveLeft(std::clamp(fitted.left(), screen.left(), screen.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), screen.top(), screen.bottom() + 1 - fitted.height()));
    return fitted;
}

// Only local files count; URLs of other schemes are skipped. Null data, or data without URLs,
// gives an empty list, which makes the drag handlers refuse the drop.
QStringList LocalPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) paths << url.toLocalFile();
    }
    return paths;
}

}  // namespace

// Built once, on the first call. Each path splits at '|' into menu captions followed by the item's
// caption, and "-" as the last part makes a separator. An empty shortcut means none. The third
// field is the command name under which BuildMenu records the action and RunCommand looks up what
// to run.
const std::vector<MenuEntry>& MainMenu() {
    static const std::vector<MenuEntry> menu = {
        {"&F.文件|&N.新建", "Ctrl+N", "file.new"},
        {"&F.文件|&O.打开", "Ctrl+O", "file.open"},
        {"&F.文件|取网址源码", "", "file.urlSource"},
        {"&F.文件|&S.保存", "Ctrl+S", "file.save"},
        {"&F.文件|&A.另存为", "", "file.saveAs"},
        {"&F.文件|&P.打印", "Ctrl+P", "file.print"},
        {"&F.文件|-", "", ""},
        {"&F.文件|多文件|合并/拆分", "", "batch.mergeSplit"},
        {"&F.文件|多文件|增/删 文件头/尾", "", "batch.headerFooter"},
        {"&F.文件|多文件|编码转换", "", "batch.encoding"},
        {"&F.文件|多文件|批量处理", "", "batch.recipe"},
        {"&F.文件|-", "", "file.recentSeparator"},
        {"&F.文件|1", "", "file.recent1"},
        {"&F.文件|2", "", "file.recent2"},
        {"&F.文件|3", "", "file.recent3"},
        {"&F.文件|-", "", ""},
        {"&F.文件|&X.退出", "", "file.exit"},
        {"&E.编辑|&U.撤消", "Ctrl+Z", "edit.undo"},
        {"&E.编辑|-", "", ""},
        {"&E.编辑|&X.剪切", "Ctrl+X", "edit.cut"},
        {"&E.编辑|&C.复制", "Ctrl+C", "edit.copy"},
        {"&E.编辑|&P.粘贴", "Ctrl+V", "edit.paste"},
        {"&E.编辑|-", "", ""},
        {"&E.编辑|&A.全选", "Ctrl+A", "edit.selectAll"},
        {"&O.格式|&W.自动换行", "", "format.wordWrap"},
        {"&O.格式|&F.字体", "", "format.font"},
        {"&S.搜寻|&F.查找", "Ctrl+F", "search.find"},
        {"&S.搜寻|&P.查找上一个", "Shift+F3", "search.previous"},
        {"&S.搜寻|&N.查找下一个", "F3", "search.next"},
        {"&A.修正|转换|到大写", "", "convert.upper"},
        {"&A.修正|转换|到小写", "", "convert.lower"},
        {"&A.修正|转换|到全角", "", "convert.fullWidth"},
        {"&A.修正|转换|到半角", "", "convert.halfWidth"},
        {"&A.修正|-", "", ""},
        {"&A.修正|&R.基本替换", "Ctrl+H", "replace.basic"},
        {"&A.修正|高级替换|换行符前后文本", "", "replace.lineBreak"},
        {"&A.修正|高级替换|Tab前后文本", "", "replace.tab"},
        {"&A.修正|&Z.正则替换/提取", "", "replace.regex"},
        {"&A.修正|-", "", ""},
        {"&A.修正|换行符|多换行符变单换行符", "", "lineBreaks.collapse"},
        {"&A.修正|换行符|连续换行符数量变更", "", "lineBreaks.count"},
        {"&A.修正|合为一段", "", "paragraphs.merge"},
        {"&A.修正|分割文本", "", "text.split"},
        {"&A.修正|空格|段前增减", "", "spaces.indent"},
        {"&A.修正|空格|删除", "", "spaces.delete"},
        {"&A.修正|保留指定位置", "", "text.byteRange"},
        {"&A.修正|-", "", ""},
        {"&A.修正|段|插入文本|段前", "", "paragraphs.prefix"},
        {"&A.修正|段|插入文本|段尾", "", "paragraphs.suffix"},
        {"&A.修正|段|截取部分", "", "paragraphs.part"},
        {"&A.修正|段|删除/保留指定段", "", "paragraphs.select"},
        {"&A.修正|段|排序/去重", "", "paragraphs.order"},
        {"&A.修正|字数统计", "", "text.count"},
        {"&A.修正|-", "", ""},
        {"&A.修正|时间|&T.插入时间", "Ctrl+T", "time.insert"},
        {"&A.修正|时间|时分秒到秒", "", "time.toSeconds"},
        {"&A.修正|时间|秒到时分秒", "", "time.fromSeconds"},
        {"&A.修正|-", "", ""},
        {"&A.修正|配方|开始录制", "", "recipe.record"},
        {"&A.修正|配方|停止录制", "", "recipe.stop"},
        {"&A.修正|配方|运行配方…", "", "recipe.run"},
        {"&A.修正|配方|编辑配方…", "", "recipe.edit"},
        {"生成|带序号文本", "", "generate.numberedLines"},
        {"生成|变量文本", "Ctrl+L", "generate.template"},
        {"生成|账号密码", "", "generate.accounts"},
        {"生成|随机文本", "", "generate.randomText"},
        {"脚本|运行VBS", "F8", "script.vbs"},
        {"脚本|运行BAT", "F9", "script.bat"},
        {"&H.帮助|&A.关于...", "", "help.about"},
    };
    return menu;
}

// Draws a filled circle, inset by one pixel, with a bold centred question mark on a transparent
// pixmap of the fixed size, and shows a pointing hand over it.
ContactPicture::ContactPicture(QWidget* parent) : QLabel(parent) {
    setFixedSize(kPictureSize, kPictureSize);
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 120, 215));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, kPictureSize - 2, kPictureSize - 2);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("?"));
    // Painting is ended before the pixmap is handed to the label.
    painter.end();
    setPixmap(picture);
    setCursor(Qt::PointingHandCursor);
}

void ContactPicture::mouseReleaseEvent(QMouseEvent* event) {
    // Emits clicked only for a left button released inside the picture, so a press dragged off it
    // does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

MainWindow::MainWindow(const Services& services)
    : m_services(services),
      m_editArea(new EditArea),
      m_contactPicture(nullptr),
      m_fileCommands(*m_editArea, services.files, services.prompts, *this),
      m_toolWindows(*this) {
    // The title joins the product title and the contact text; SetCaption later replaces it whole.
    setWindowTitle(QString::fromUtf8(kProductTitle) + QLatin1Char(' ') +
                   QString::fromUtf8(kAuthorContact));
    // Large files load and save through the one progress window, and are
    // refused while the machine has no room for them.
    m_fileCommands.SetLongWorkRunner(
        [this](const std::string& command, std::function<void(Progress&)> work) {
            return RunLongWork(this, command, std::move(work));
        });
    m_fileCommands.SetAvailableMemory(FreeMemory);
    m_fileCommands.SetReturnFreeMemory(ReturnFreeMemory);
    KeepLittleFreeMemory();
    auto* client = new QWidget(this);
    setCentralWidget(client);
    // The edit area is created without a parent and only now placed in the client widget, which
    // then owns it.
    m_editArea->setParent(client);
    m_contactPicture = new ContactPicture(client);
    // Resizes of the client widget reach eventFilter, which lays out the edit area and the
    // picture.
    client->installEventFilter(this);

    // BuildMenu must run before ShowRecentFiles below, which looks up the recent-file actions that
    // BuildMenu records and uses them without a null check.
    BuildMenu();
    BindEditorCommands();
    BuildStatusBar();

    m_contactPicture->setToolTip(QString::fromUtf8(kContactHint));
    connect(m_contactPicture, &ContactPicture::clicked, this,
            [this] { m_services.shell.Open(kContactPage); });
    setAcceptDrops(true);
    connect(m_editArea, &EditArea::filesDropped, this, &MainWindow::DropPaths);
    m_recentFiles.LoadRecentFiles(m_services.settings);
    m_recentFiles.ShowRecentItems();
    ShowRecentFiles();
    // The default size is set before RestoreWindowState, so a stored geometry replaces it.
    resize(636, 498);
    RestoreWindowState();
}

// The window's state and the recent files reach the settings store when the window is destroyed,
// not when it is closed.
MainWindow::~MainWindow() {
    StoreWindowState();
    m_recentFiles.StoreRecentFiles(m_services.settings);
}

void MainWindow::RestoreWindowState() {
    SettingsStore& settings = m_services.settings;
    if (const auto text = settings.Read(kGeometryName)) {
        // A stored geometry that does not parse is ignored; one that does is fitted onto the
        // screens present now.
        if (const auto geometry = ParseGeometry(*text)) setGeometry(FitToScreens(*geometry));
    }
    // Only the stored text "1" turns these on; a missing or different value leaves the defaults.
    if (settings.Read(kMaximizedName).value_or("") == "1") setWindowState(Qt::WindowMaximized);
    if (settings.Read(kWordWrapName).value_or("") == "1") m_editArea->SetWordWrap(true);
}

void MainWindow::StoreWindowState() {
    // The size it has when not maximised, so that un-maximising after the
    // next start gives it back.
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    SettingsStore& settings = m_services.settings;
    // An invalid rectangle is not written, which keeps the geometry stored earlier. The text is
    // written in the form that ParseGeometry reads back.
    if (normal.isValid()) {
        settings.Write(kGeometryName, std::to_string(normal.x()) + "," + std::to_string(normal.y()) +
                                          "," + std::to_string(normal.width()) + "," +
                                          std::to_string(normal.height()));
    }
    // The maximised state is stored apart from the geometry and is applied after it on restore.
    settings.Write(kMaximizedName, isMaximized() ? "1" : "0");
    settings.Write(kWordWrapName, m_editArea->WordWrap() ? "1" : "0");
}

void MainWindow::BuildMenu() {
    // Keyed by the captions joined with '|' up to each level. Entries that share a submenu path
    // therefore reuse one QMenu, which appears once, at the place of its first entry.
    std::map<std::string, QMenu*> menus;  // by path of captions
    for (const MenuEntry& entry : MainMenu()) {
        const QStringList path = QString::fromUtf8(entry.path).split(QLatin1Char('|'));
        QMenu* menu = nullptr;
        std::string prefix;
        // Every part but the last is a menu: the first goes on the menu bar, and each further one
        // goes inside the one before it.
        for (int i = 0; i + 1 < path.size(); ++i) {
            prefix += path[i].toStdString() + "|";
            QMenu*& sub = menus[prefix];
            if (!sub) sub = menu ? menu->addMenu(path[i]) : menuBar()->addMenu(path[i]);
            menu = sub;
        }
        // The last part is the item itself. An entry needs at least one menu part, or menu would
        // still be null here.
        QAction* action = path.back() == QLatin1String("-") ? menu->addSeparator()
                                                            : menu->addAction(path.back());
        const std::string command = entry.command;
        if (*entry.shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        }
        // Separators without a command are not recorded. A named one, the recent-files separator,
        // is kept in m_actions so that ShowRecentFiles can hide it.
        if (command.empty()) continue;
        action->setObjectName(QString::fromStdString(command));
        m_actions[command] = action;
        if (!action->isSeparator()) {
            // The action runs its command by name, so what it does can be set or replaced in
            // m_commands after the menu is built.
            connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        }
    }
}

void MainWindow::BindEditorCommands() {
    SetCommand("file.new", [this] { m_fileCommands.New(); });
    SetCommand("file.open", [this] { m_fileCommands.Open(); });
    SetCommand("file.save", [this] { m_fileCommands.Save(); });
    SetCommand("file.saveAs", [this] { m_fileCommands.SaveAs(); });
    SetCommand("file.exit", [this] { Exit(); });
    // Slots 1 to 3 match the three recent-file entries of MainMenu.
    for (int slot = 1; slot <= 3; ++slot) {
        SetCommand("file.recent" + std::to_string(slot), [this, slot] { OpenRecentFile(slot); });
    }
    SetCommand("edit.undo", [this] { m_editArea->Undo(); });
    SetCommand("edit.cut", [this] { m_editArea->Cut(); });
    SetCommand("edit.copy", [this] { m_editArea->Copy(); });
    SetCommand("edit.paste", [this] { m_editArea->Paste(); });
    SetCommand("edit.selectAll", [this] { m_editArea->SelectAll(); });
    SetCommand("format.wordWrap", [this] { ToggleWordWrap(); });
    SetCommand("format.font", [this] { ChangeFont(); });
    SetCommand("help.about", [this] {
        m_toolWindows.Open("about", [](QWidget* parent) { return new AboutWindow(parent); },
                           WindowOwner::None);
    });
}

// Replaces any action already set for the command.
void MainWindow::SetCommand(const std::string& command, std::function<void()> action) {
    m_commands[command] = std::move(action);
}

// Null for a command name that has no menu entry.
QAction* MainWindow::Action(const std::string& command) const {
    const auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

void MainWindow::RunCommand(const std::string& command) {
    const auto it = m_commands.find(command);
    // An unknown command, or an empty function, does nothing.
    if (it != m_commands.end() && it->second) it->second();
}

void MainWindow::Exit() {
    // If the file commands refuse to exit, the window stays open. m_exiting is set before close(),
    // so closeEvent accepts without asking the file commands a second time.
    if (!m_fileCommands.Exit()) return;
    m_exiting = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A close from elsewhere, such as the title bar, asks CanClose; once accepted, m_exiting stays
    // set.
    if (m_exiting || m_fileCommands.CanClose()) {
        m_exiting = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::OpenRecentFile(int slot) {
    // A true answer leaves the current document as it is and opens nothing.
    if (m_fileCommands.AskSaveChanges()) return;
    // Slots 1 to 3 map to list indexes 0 to 2, and an empty path for the slot is skipped.
    const std::string path = m_recentFiles.PathOf(static_cast<std::size_t>(slot - 1));
    if (!path.empty()) m_fileCommands.LoadTextFile(path);
}

void MainWindow::ToggleWordWrap() { m_editArea->SetWordWrap(!m_editArea->WordWrap()); }

void MainWindow::ChangeFont() {
    // The current font, none at first, is passed as the starting choice. A cancelled choice
    // changes nothing, and an accepted one is kept for the next call.
    const std::optional<FontChoice> chosen = m_services.prompts.ChooseFont(m_font);
    if (!chosen) return;
    m_font = chosen;
    m_editArea->SetTextFont(*chosen);
}

void MainWindow::DropPaths(const QStringList& paths) {
    std::vector<std::string> dropped;
    // toStdString gives UTF-8, the path text that Files expects.
    for (const QString& path : paths) dropped.push_back(path.toStdString());
    m_fileCommands.DropFiles(dropped);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted only when it carries at least one local file; otherwise it is refused.
    if (!LocalPaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!LocalPaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalPaths(event->mimeData());
    if (paths.isEmpty()) return;
    // The drop is accepted before the paths are handed on; a drop without local files is left
    // unaccepted.
    event->acceptProposedAction();
    DropPaths(paths);
}

// Replaces the whole title, including the product title set in the constructor.
void MainWindow::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void MainWindow::AddRecentFile(const std::string& path) {
    m_recentFiles.AddRecentFile(path);
    ShowRecentFiles();
}

void MainWindow::BuildStatusBar() {
    m_encodingStatus = new QToolButton(this);
    m_encodingStatus->setObjectName(QStringLiteral("encodingStatus"));
    m_encodingStatus->setToolTip(QString::fromUtf8(kEncodingTip));
    m_encodingStatus->setAutoRaise(true);
    // The menu of reopen and save choices opens as soon as the button is pressed.
    m_encodingStatus->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_encodingStatus);
    struct Choice {
        const char* caption;
        const char* name;
        FileEncoding encoding;
    };
    // Reopening offers ANSI and UTF-8, while saving also offers UTF-8 with a BOM. Each action
    // captures its encoding by value.
    const Choice reopen[] = {{kAnsiName, "encoding.reopenAnsi", FileEncoding::Ansi},
                             {kUtf8Name, "encoding.reopenUtf8", FileEncoding::Utf8}};
    const Choice save[] = {{kAnsiName, "encoding.saveAnsi", FileEncoding::Ansi},
                           {kUtf8Name, "encoding.saveUtf8", FileEncoding::Utf8},
                           {kUtf8BomName, "encoding.saveUtf8Bom", FileEncoding::Utf8Bom}};
    menu->addSection(QString::fromUtf8(kReopenAs));
    for (const Choice& choice : reopen) {
        QAction* action = menu->addAction(QString::fromUtf8(choice.caption));
        action->setObjectName(QString::fromLatin1(choice.name));
        connect(action, &QAction::triggered, this,
                [this, encoding = choice.encoding] { m_fileCommands.ReopenAs(encoding); });
    }
    menu->addSection(QString::fromUtf8(kSaveAs));
    for (const Choice& choice : save) {
        QAction* action = menu->addAction(QString::fromUtf8(choice.caption));
        action->setObjectName(QString::fromLatin1(choice.name));
        connect(action, &QAction::triggered, this,
                [this, encoding = choice.encoding] { m_fileCommands.SaveInEncoding(encoding); });
    }
    m_encodingStatus->setMenu(menu);

    m_lineEndsStatus = new QLabel(this);
    m_lineEndsStatus->setObjectName(QStringLiteral("lineEndsStatus"));
    m_lineEndsStatus->setToolTip(QString::fromUtf8(kLineEndsTip));
    m_positionStatus = new QLabel(this);
    m_positionStatus->setObjectName(QStringLiteral("positionStatus"));
    m_positionStatus->setToolTip(QString::fromUtf8(kPositionTip));
    m_countsStatus = new QLabel(this);
    m_countsStatus->setObjectName(QStringLiteral("countsStatus"));
    m_countsStatus->setToolTip(QString::fromUtf8(kCountsTip));
    // The position goes on the left with addWidget, where a temporary status message can cover it.
    // Counts, line ends and encoding stay permanently on the right, in that order.
    statusBar()->addWidget(m_positionStatus);
    statusBar()->addPermanentWidget(m_countsStatus);
    statusBar()->addPermanentWidget(m_lineEndsStatus);
    statusBar()->addPermanentWidget(m_encodingStatus);

    // Single-shot timers restarted by every update, so they fire only once updates pause for their
    // interval. This one runs ShowLineEnds and ShowCounts after 300 ms; the position timer runs
    // ShowPosition after 60 ms.
    m_lineEndsTimer = new QTimer(this);
    m_lineEndsTimer->setSingleShot(true);
    m_lineEndsTimer->setInterval(kLineEndsDelayMs);
    connect(m_lineEndsTimer, &QTimer::timeout, this, [this] {
        ShowLineEnds();
        ShowCounts();
    });
    m_positionTimer = new QTimer(this);
    m_positionTimer->setSingleShot(true);
    m_positionTimer->setInterval(kPositionDelayMs);
    connect(m_positionTimer, &QTimer::timeout, this, &MainWindow::ShowPosition);
    // Whole-text changes are not told as modifications, but every change of
    // the content is told to the view before it is painted.
    connect(m_editArea, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & QsciScintillaBase::SC_UPDATE_CONTENT) m_lineEndsTimer->start();
        // A change of content or selection can move the caret or the selection, so either one
        // restarts the position timer.
        if (updated & (QsciScintillaBase::SC_UPDATE_CONTENT | QsciScintillaBase::SC_UPDATE_SELECTION)) {
            m_positionTimer->start();
        }
    });
    // Fills the status bar once for the initial document, before any change arrives.
    ShowPosition();
    ShowEncoding(m_fileCommands.Encoding());
}

void MainWindow::ShowEncoding(FileEncoding encoding) {
    // EncodingName names the other encodings; ANSI and UTF-8 with a BOM get the captions used in
    // the encoding menu.
    const char* name = EncodingName(encoding);
    if (encoding == FileEncoding::Ansi) name = kAnsiName;
    if (encoding == FileEncoding::Utf8Bom) name = kUtf8BomName;
    m_encodingStatus->setText(QString::fromUtf8(name));
    // Any other text set before its encoding is shown is counted anew.
    if (!m_countsJustLoaded) m_loadedCounts.reset();
    // The flag lets only the first ShowEncoding after ShowLoadedCounts keep the loaded counts.
    // ShowLoadedCounts must therefore come before the ShowEncoding that follows a load.
    m_countsJustLoaded = false;
    // Any pending refresh is dropped, and the line ends and counts are shown at once for the new
    // text.
    m_lineEndsTimer->stop();
    ShowLineEnds();
    ShowCounts();
}

void MainWindow::ShowLoadedCounts(const DocumentCounts& counts) {
    m_loadedCounts = counts;
    // Records the edit area's current document, so that a later switch to another document drops
    // these counts.
    m_loadedDocument = m_editArea->SendScintilla(QsciScintillaBase::SCI_GETDOCPOINTER);
    m_countsJustLoaded = true;
}

const DocumentCounts* MainWindow::LoadedCountsHeld() {
    using Sci = QsciScintillaBase;
    if (!m_loadedCounts) return nullptr;
    // A loaded document starts with no history: any change to its text,
    // typed or by a tool, can be undone, and undoing it all leaves a redo.
    if (m_editArea->SendScintilla(Sci::SCI_GETDOCPOINTER) != m_loadedDocument ||
        m_editArea->SendScintilla(Sci::SCI_CANUNDO) || m_editArea->SendScintilla(Sci::SCI_CANREDO)) {
        // Once dropped, the counts stay dropped until the next ShowLoadedCounts, and callers count
        // the text in the edit area instead.
        m_loadedCounts.reset();
        return nullptr;
    }
    return &*m_loadedCounts;
}

void MainWindow::ShowPosition() {
    using Sci = QsciScintillaBase;
    const long caret = m_editArea->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long line = m_editArea->SendScintilla(Sci::SCI_LINEFROMPOSITION, caret);
    const long lineStart = m_editArea->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    // Characters, not bytes or screen columns: a 汉字 and a tab are one each.
    const long column = m_editArea->SendScintilla(Sci::SCI_COUNTCHARACTERS, lineStart, caret);
    // Scintilla's line and column numbers start at 0; the status bar shows them starting at 1.
    QString text = QString::fromUtf8(kPositionText).arg(line + 1).arg(column + 1);
    const long start = m_editArea->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long end = m_editArea->SendScintilla(Sci::SCI_GETSELECTIONEND);
    // A non-empty selection also gets its character count and its size in the file's encoding. For
    // example, a selected "汉a" takes 4 bytes in UTF-8 and 2 units, or 4 bytes, in UTF-16.
    if (end > start) {
        // SCI_GETRANGEPOINTER gives the range as contiguous bytes; a null pointer is counted as an
        // empty range.
        const auto* data = reinterpret_cast<const char*>(
            m_editArea->SendScintilla(Sci::SCI_GETRANGEPOINTER, start, end - start));
        const DocumentCounts counts =
            CountDocument(std::string_view(data ? data : "", data ? std::size_t(end - start) : 0));
        // The bytes the selection takes in the file as it would be saved.
        Pos bytes = end - start;  // the edit area holds UTF-8
        switch (m_fileCommands.Encoding()) {
            // For ANSI, the byte count is the length of the edit area's GetSelection, not the
            // UTF-8 span.
            case FileEncoding::Ansi: bytes = m_editArea->GetSelection().length; break;
            case FileEncoding::Utf16Le:
            case FileEncoding::Utf16Be: bytes = 2 * counts.utf16Units; break;
            default: break;
        }
        text += QStringLiteral("    ") +
                QString::fromUtf8(kSelectionText).arg(counts.characters).arg(bytes);
    }
    m_positionStatus->setText(text);
}

// The view points into the edit area's own buffer without copying, so it holds only until the text
// changes. A null pointer gives an empty view.
std::string_view MainWindow::ShownBytes() const {
    const auto* data = reinterpret_cast<const char*>(
        m_editArea->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const auto length = static_cast<std::size_t>(
        m_editArea->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    return std::string_view(data ? data : "", data ? length : 0);
}

void MainWindow::ShowCounts() {
    DocumentCounts counts;
    // Loaded counts are used while the document is untouched; otherwise the whole shown text is
    // counted here.
    if (const DocumentCounts* loaded = LoadedCountsHeld()) {
        counts = *loaded;
    } else {
        counts = CountDocument(ShownBytes());
    }
    // Other characters exclude hanzi and line-end characters. Lines are line ends plus one, so an
    // empty text shows one line.
    m_countsStatus->setText(QString::fromUtf8(kCountsText)
                                .arg(counts.hanzi)
                                .arg(counts.characters - counts.hanzi - counts.lineEndChars)
                                .arg(counts.lineEnds + 1));
}

void MainWindow::ShowLineEnds() {
    LineEnds ends = LineEnds::None;
    if (const DocumentCounts* loaded = LoadedCountsHeld()) {
        // Line ends that are neither CR LF nor LF are counted as lone CRs. Example: 5 line ends
        // with 3 CR LF and 2 LF leave 0 CR, which makes two kinds and so Mixed; 4 line ends that
        // are all CR LF give CrLf.
        const Pos crs = loaded->lineEnds - loaded->crLfs - loaded->lineFeeds;
        const int kinds = (loaded->crLfs > 0) + (loaded->lineFeeds > 0) + (crs > 0);
        if (kinds > 1) {
            ends = LineEnds::Mixed;
        } else if (loaded->crLfs > 0) {
            ends = LineEnds::CrLf;
        } else if (loaded->lineFeeds > 0) {
            ends = LineEnds::Lf;
        } else if (crs > 0) {
            ends = LineEnds::Cr;
        }
    } else {
        // The edit area's line ends are the document's.
        ends = DetectLineEnds(ShownBytes());
    }
    const char* name = LineEndsName(ends);
    // None and Mixed get this window's own captions instead of the names from LineEndsName.
    if (ends == LineEnds::None) name = kNoLineEnds;
    if (ends == LineEnds::Mixed) name = kMixedLineEnds;
    m_lineEndsStatus->setText(QString::fromUtf8(name));
}

void MainWindow::ShowRecentFiles() {
    // Each of the three slots takes its caption and visibility from the recent-file list at index
    // slot minus one. The separator shows only when the list says so.
    for (int slot = 1; slot <= 3; ++slot) {
        QAction* item = Action("file.recent" + std::to_string(slot));
        const auto index = static_cast<std::size_t>(slot - 1);
        item->setText(QString::fromStdString(m_recentFiles.CaptionOf(index)));
        item->setVisible(m_recentFiles.ItemVisible(index));
    }
    Action("file.recentSeparator")->setVisible(m_recentFiles.SeparatorVisible());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the central widget are handled, and every event is still passed on to the
    // base filter.
    if (watched == centralWidget() && event->type() == QEvent::Resize) LayoutMainWindow();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::LayoutMainWindow() {
    const QSize client = centralWidget()->size();
    // The edit area fills the client area, less a 5-pixel margin on each side.
    m_editArea->setGeometry(5, 5, client.width() - 10, client.height() - 10);
    // Placed from the outer size, frame and menu bar included, which sets it
    // over the lower right of the text, clear of the scroll bars.
    const QSize outer = frameGeometry().size();
    m_contactPicture->move(outer.width() - kPictureSize - 40, outer.height() - kPictureSize - 83);
    // Raised so that the edit area, a sibling created before it, does not cover it.
    m_contactPicture->raise();
}

}  // namespace scribbet
