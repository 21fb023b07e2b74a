/*
 * Builds a stay-on-top alert that shows a request's text, with OK, No and Cancel enabled as the
 * request allows and an optional "Stop this Alert" box. A frame coloured from the clock's seconds
 * lies behind the controls as a border. On first show the window is placed by placement(), and a
 * timer grows a selection over the text until it covers it all, unless a key, click or focus
 * change stops it first. A button click stores the answer in m_reply, emits answered() with the
 * request's number and accepts; Esc clears m_reply and rejects.
 */
#include "frmUserAlert.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Animation period in milliseconds; a 100-character text is fully selected after five ticks.
constexpr int kTickMs = 124;
// The first tick jumps the selection to this many characters, and each later tick adds
// kSelectionStep.
constexpr int kFirstSelection = 60;
constexpr int kSelectionStep = 12;
// Pixel width of the border band; the layout margins add 6 more.
constexpr int kBorder = 6;
}

frmUserAlert::frmUserAlert(const PromptRequest &request, const QString &caption, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_request(request)
{
    setObjectName(QStringLiteral("frmUserAlert"));
    setWindowTitle(caption);
    // Keeps the dialog alive after it closes, so its owner can still read reply() and
    // messageNumber().
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_shpBorder = new QFrame(this);
    m_shpBorder->setObjectName(QStringLiteral("shpBorder"));
    // Opened at 14:05:47, second 47 falls in case 7 and gives a yellow border.
    m_borderColour = borderColourForSecond(QTime::currentTime().second());
    m_shpBorder->setAutoFillBackground(true);
    QPalette palette = m_shpBorder->palette();
    palette.setColor(QPalette::Window, m_borderColour);
    m_shpBorder->setPalette(palette);

    m_txtMessage = new QPlainTextEdit(this);
    m_txtMessage->setObjectName(QStringLiteral("txtMessage"));
    m_txtMessage->setReadOnly(true);
    m_txtMessage->setPlainText(request.text);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(10);
    m_txtMessage->setFont(font);
    // Both the editor and its viewport are filtered, because clicks land on the viewport while
    // focus and keys go to the editor.
    m_txtMessage->installEventFilter(this);
    m_txtMessage->viewport()->installEventFilter(this);

    m_cmdOK = new QPushButton(tr("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdNo = new QPushButton(tr("No"), this);
    m_cmdNo->setObjectName(QStringLiteral("cmdNo"));
    m_cmdCancel = new QPushButton(tr("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_chkStopThis = new QCheckBox(tr("Stop this Alert"), this);
    m_chkStopThis->setObjectName(QStringLiteral("chkStopThis"));
    m_chkStopThis->setToolTip(tr("Prevent this alert message from appearing in the future.  Default action will be taken instead of the alert."));
    m_chkStopThis->setVisible(!request.hideStopBox);

    m_cmdOK->setEnabled(request.okEnabled());
    m_cmdNo->setEnabled(request.noEnabled());
    m_cmdCancel->setEnabled(request.cancelEnabled());
    // autoDefault is cleared on every button so moving focus between them does not move the
    // default mark; only defaultButton() sets it.
    for (QPushButton *button : {m_cmdOK, m_cmdNo, m_cmdCancel})
        button->setAutoDefault(false);
    defaultButton()->setDefault(true);

    connect(m_cmdOK, &QPushButton::clicked, this, [this] { answer(QStringLiteral("OK")); });
    connect(m_cmdNo, &QPushButton::clicked, this, [this] { answer(QStringLiteral("NO")); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { answer(QStringLiteral("Cancel")); });
    // Each click toggles between remembering the answer and forgetting it.
    connect(m_chkStopThis, &QCheckBox::toggled, this, [this](bool checked) {
        // m_reply.stop keeps whatever PromptReply starts with until the box is first toggled.
        m_reply.stop = checked ? StopBoxChange::Save : StopBoxChange::Delete;
    });

    m_timTimer = new QTimer(this);
    m_timTimer->setObjectName(QStringLiteral("timTimer"));
    m_timTimer->setInterval(kTickMs);
    connect(m_timTimer, &QTimer::timeout, this, &frmUserAlert::tick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_chkStopThis);
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdNo);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    // Margins of kBorder + 6 = 12 pixels on each side leave the coloured frame showing around the
    // controls.
    layout->setContentsMargins(kBorder + 6, kBorder + 6, kBorder + 6, kBorder + 6);
    layout->addWidget(m_txtMessage);
    layout->addLayout(buttons);
    resize(standardSize());
}

QPushButton *frmUserAlert::defaultButton() const
{
    // OK carries the default mark unless the caller named NO or Cancel.
    if (m_request.defaultAnswer == QLatin1String("NO") && m_cmdNo->isEnabled())
        return m_cmdNo;
    if (m_request.defaultAnswer == QLatin1String("Cancel") && m_cmdCancel->isEnabled())
        return m_cmdCancel;
    return m_cmdOK;
}

QColor frmUserAlert::borderColourForSecond(int second)
{
    // Seconds ending in 0 or 9 reach the default and give red.
    switch (second % 10) {
    case 1:
    case 2:
        return QColor(0, 0, 255);
    case 3:
    case 4:
        return QColor(0, 255, 255);
    case 5:
    case 6:
        return QColor(0, 255, 0);
    case 7:
    case 8:
        return QColor(255, 255, 0);
    default:
        return QColor(255, 0, 0);
    }
}

QPoint frmUserAlert::placement(const PromptRequest &request, const QSize &windowSize, const QRect &screen)
{
    const int left = request.left != 0 ? request.left : screen.x() + (screen.width() - windowSize.width()) / 2;
    const int top = request.top != 0 ? request.top : screen.y() + (screen.height() - windowSize.height()) / 2;
    // The top, whether given or centred, is used as the window's lower edge, so y is that value
    // minus the window height.
    QPoint position(left, top - windowSize.height());
    // Never off screen, whatever point the caller passed.
    const int maxX = screen.x() + screen.width() - windowSize.width();
    const int maxY = screen.y() + screen.height() - windowSize.height();
    // qMax keeps each upper bound at least the screen origin when the window is larger than the
    // screen. For example, on a 1920 x 1040 screen at 0,0, a 230-high window asked for top 100
    // gets y -130, which is clamped to 0.
    position.setX(qBound(screen.x(), position.x(), qMax(screen.x(), maxX)));
    position.setY(qBound(screen.y(), position.y(), qMax(screen.y(), maxY)));
    return position;
}

bool frmUserAlert::animationRunning() const
{
    return m_timTimer->isActive();
}

void frmUserAlert::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placement runs on every show and uses the frame size so the title bar counts; the primary
    // screen is used when the window has none yet.
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(placement(m_request, frameGeometry().size(), screen->availableGeometry()));
    // Keeps the frame beneath the text and buttons so only the margins show its colour.
    m_shpBorder->lower();
    defaultButton()->setFocus();
    // The flag lets the animation run only on the first show; later shows leave the selection as
    // it is.
    if (!m_animationStarted) {
        m_animationStarted = true;
        m_animationStopped = false;
        QTextCursor cursor = m_txtMessage->textCursor();
        cursor.setPosition(0);
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 1);
        m_txtMessage->setTextCursor(cursor);
        m_selectionLength = 1;
        m_timTimer->start();
    }
}

void frmUserAlert::resizeEvent(QResizeEvent *event)
{
    // The coloured border shape fills the whole window behind the controls.
    m_shpBorder->setGeometry(rect());
    QDialog::resizeEvent(event);
}

void frmUserAlert::tick()
{
    QTextCursor cursor = m_txtMessage->textCursor();
    // characterCount() includes the closing paragraph separator, hence the minus one.
    const int length = m_txtMessage->document()->characterCount() - 1;
    // After the last growth step, one more tick shrinks the selection back to the first character
    // and stops the timer.
    if (m_animationStopped) {
        cursor.setPosition(0);
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 1);
        m_txtMessage->setTextCursor(cursor);
        m_timTimer->stop();
        return;
    }
    // For a 100-character text: 1, 60, 72, 84, 96, then 108, which is cut to 100 and marks the
    // animation stopped.
    m_selectionLength = m_selectionLength < kFirstSelection ? kFirstSelection : m_selectionLength + kSelectionStep;
    if (m_selectionLength >= length) {
        m_selectionLength = length;
        m_animationStopped = true;
    }
    cursor.setPosition(0);
    cursor.setPosition(m_selectionLength, QTextCursor::KeepAnchor);
    m_txtMessage->setTextCursor(cursor);
}

void frmUserAlert::stopAnimation()
{
    m_animationStopped = true;
    m_timTimer->stop();
    // Focus returns to the default button, since a click in the text had moved it there.
    defaultButton()->setFocus();
}

// Esc rejects before anything else; any other key that reaches the dialog stops the animation and
// then gets the usual dialog handling.
void frmUserAlert::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    stopAnimation();
    QDialog::keyPressEvent(event);
}

void frmUserAlert::mousePressEvent(QMouseEvent *event)
{
    stopAnimation();
    QDialog::mousePressEvent(event);
}

bool frmUserAlert::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
        // Checked here because stopAnimation() moves focus, which would otherwise pull focus out
        // of the text on every later click or focus change.
        if (m_animationStarted && !m_animationStopped)
            stopAnimation();
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Down and Escape leave the animation running; every other key in the text stops it.
        if (key->key() != Qt::Key_Down && key->key() != Qt::Key_Escape)
            stopAnimation();
        break;
    }
    default:
        break;
    }
    // The event is passed on to the base filter rather than consumed here.
    return QDialog::eventFilter(watched, event);
}

void frmUserAlert::answer(const QString &text)
{
    m_reply.answer = text;
    // The signal goes out before accept(), so listeners get the answer while the dialog is still
    // open.
    emit answered(m_request.number, m_reply);
    accept();
}

void frmUserAlert::reject()
{
    // Esc: no answer, and the stop box is not applied.
    m_reply = PromptReply{};
    // No answered() signal is sent on this path; the cleared reply is what reply() returns
    // afterwards.
    QDialog::reject();
}
