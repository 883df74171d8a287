#pragma once

#include <QString>

#include <exception>

namespace platform {

// The runtime's error numbers that the system raises, traps and shows.
namespace ErrNo {
constexpr long InvalidProcedureCall = 5;
constexpr long Overflow = 6;
constexpr long OutOfMemory = 7;
constexpr long SubscriptOutOfRange = 9;
constexpr long DivisionByZero = 11;
constexpr long TypeMismatch = 13;
constexpr long BadFileNameOrNumber = 52;
constexpr long FileNotFound = 53;
constexpr long FileAlreadyExists = 58;
constexpr long DiskFull = 61;
constexpr long PermissionDenied = 70;
constexpr long DiskNotReady = 71;
constexpr long PathFileAccessError = 75;
constexpr long PathNotFound = 76;
constexpr long ObjectVariableNotSet = 91;
constexpr long InvalidPropertyValue = 380;
constexpr long ObjectRequired = 424;
constexpr long ItemNotFound = 3265;          // item cannot be found in the collection
constexpr long EitherBofOrEof = 3021;        // no current record
constexpr long OperationNotAllowed = 3219;   // not allowed in this context
constexpr long WrongProtocolOrState = 40006; // socket: wrong protocol or connection state
constexpr long AddressInUse = 10048;         // socket: address in use
constexpr long GeneralFailure = -2147467259; // a rejected save or open (E_FAIL)
} // namespace ErrNo

// A run-time error: number, source and description, as the system traps and traces it.
class Error : public std::exception {
public:
    explicit Error(long number, QString source = {}, QString description = {});

    long number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

    // The runtime's own text for a number ("Type mismatch" for 13, ...).
    static QString standardDescription(long number);

    [[noreturn]] static void raise(long number, QString source = {}, QString description = {});

private:
    long m_number;
    QString m_source;
    QString m_description;
    QByteArray m_what;
};

} // namespace platform
