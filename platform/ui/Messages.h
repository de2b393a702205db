// The message boxes of the program behind one seam. The program shows real boxes; tests
// install a handler that records every box and answers questions from a script.
#pragma once

#include <QString>
#include <functional>

class QWidget;

enum class MsgIcon { None, Information, Question, Warning, Error };
enum class MsgButtons { Ok, YesNo, OkCancel, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString caption;
    QString text;
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = MsgButtons::Ok;
    QWidget* parent = nullptr;
};

using MessageHandler = std::function<MsgResult(const MessageRequest&)>;

// Installs a handler for every box of the process; returns the previous one.
// An empty handler restores the real boxes.
MessageHandler setMessageHandler(MessageHandler handler);

// Shows one box (through the handler when one is installed).
MsgResult ShowMessage(const MessageRequest& request);
MsgResult ShowMessage(const QString& text, const QString& caption, MsgIcon icon = MsgIcon::Information,
                      MsgButtons buttons = MsgButtons::Ok, QWidget* parent = nullptr);

// The shared boxes: "提示" with the information icon, and the "询问" Yes/No question.
void ShowInfoBox(const QString& text);
MsgResult ShowQuestionBox(const QString& text, QWidget* parent = nullptr);
// The business forms' box: caption "系统提示", information icon.
void ShowSysHint(const QString& text, QWidget* parent = nullptr);
// A yes/no question with the forms' caption "系统提示"; true for Yes.
bool AskSysQuestion(const QString& text, QWidget* parent = nullptr);
