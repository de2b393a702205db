// The one error type of the database layer: the server's message, its SQLSTATE and the
// statement that failed. Values bound to the statement are never part of it.
#pragma once

#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    enum Kind {
        Statement,        // the server refused a statement
        ConnectionLost,   // the connection broke (server stopped, network, session ended; 25P03:
                          // the server ended a transaction left idle too long)
        NotConnected,     // no connection could be opened
        CommitFailed,     // COMMIT did not happen (the transaction had failed before)
        LockTimeout,      // another workstation holds the rows too long
        Timeout,          // the server did not answer in time (statement timeout, frozen server)
        CommitUnknown,    // the connection broke after COMMIT was sent, and whether the server
                          // committed could not be learnt (no server to ask in time)
        CommittedUnanswered,   // the connection broke after COMMIT was sent; the server
                               // committed, and the step's answer was lost with the connection
        RowGone,          // a write of an existing row found no row to change: another
                          // workstation deleted it meanwhile, and nothing was written
        BadValue,         // a value no database column can hold (text with a NUL character or
                          // broken Unicode, a number that is not finite): refused before it was
                          // sent, and the step's transaction does not go on with it
    };

    DbError(Kind kind, QString message, QString sqlState = QString(), QString sql = QString());

    Kind kind() const { return kind_; }
    const QString& message() const { return message_; }
    const QString& sqlState() const { return sqlState_; }
    const QString& sql() const { return sql_; }
    // A text for the operator: the server's message, or a plain sentence for a lost connection
    // (its own for a transaction the server ended because it stayed idle too long).
    QString userText() const;
    // The class name shown in the error log's "错误类型" line.
    QString className() const;

    // The sentence of RowGone.
    static QString rowGoneText();

    bool isConnectionLost() const
    {
        return kind_ == ConnectionLost || kind_ == NotConnected || kind_ == CommitUnknown || kind_ == CommittedUnanswered;
    }
    // The failed step is known to have stored nothing: its transaction went with the
    // connection before it committed (or the server said it did not commit). The operator may
    // do it again.
    bool nothingSaved() const { return nothingSaved_; }
    DbError& setNothingSaved() { nothingSaved_ = true; return *this; }
    // A failure the operator can act on (wait, check the network): userText() says what to do.
    bool hasPlainSentence() const { return kind_ != Statement && kind_ != CommitFailed; }
    bool isUniqueViolation() const { return sqlState_ == QLatin1String("23505"); }
    // A row named a row that is not there (or a delete left rows naming it): constraint()
    // says which foreign key.
    bool isForeignKeyViolation() const { return sqlState_ == QLatin1String("23503"); }
    // The name of the constraint the server refused the statement by; empty for others.
    const QString& constraint() const { return constraint_; }
    DbError& setConstraint(QString name) { constraint_ = std::move(name); return *this; }

private:
    Kind kind_;
    QString message_, sqlState_, sql_, constraint_;
    bool nothingSaved_ = false;
};
