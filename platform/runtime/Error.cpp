/*
 * Builds the exception that carries a run-time error through the program. Callers go through
 * raise(), which constructs an Error and throws it; the constructor fills in whatever source or
 * description was left empty, taking the text from standardDescription(). The message for what()
 * is put together at the same time, so reading a caught error computes nothing.
 */
#include "platform/runtime/Error.h"

#include "platform/runtime/App.h"

namespace platform {

Error::Error(long number, QString source, QString description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description))
{
    // The arguments have been moved into the members by now, so the checks must read the members
    // and not the parameters.
    if (m_source.isEmpty())
        m_source = App::exeName();
    if (m_description.isEmpty())
        m_description = standardDescription(number);
    // what() is noexcept and hands out a pointer into this buffer, so the text is made here and
    // lives as long as the Error. It holds number and description but not the source, as in "13:
    // Type mismatch".
    m_what = QStringLiteral("%1: %2").arg(m_number).arg(m_description).toUtf8();
}

// Depends on the number alone and gives a text for any value, so the constructor can count on a
// description.
QString Error::standardDescription(long number)
{
    switch (number) {
    case ErrNo::InvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case ErrNo::Overflow:
        return QStringLiteral("Overflow");
    case ErrNo::OutOfMemory:
        return QStringLiteral("Out of memory");
    case ErrNo::SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case ErrNo::DivisionByZero:
        return QStringLiteral("Division by zero");
    case ErrNo::TypeMismatch:
        return QStringLiteral("Type mismatch");
    case ErrNo::BadFileNameOrNumber:
        return QStringLiteral("Bad file name or number");
    case ErrNo::FileNotFound:
        return QStringLiteral("File not found");
    case ErrNo::FileAlreadyExists:
        return QStringLiteral("File already exists");
    case ErrNo::DiskFull:
        return QStringLiteral("Disk full");
    case ErrNo::PermissionDenied:
        return QStringLiteral("Permission denied");
    case ErrNo::DiskNotReady:
        return QStringLiteral("Disk not ready");
    case ErrNo::PathFileAccessError:
        return QStringLiteral("Path/File access error");
    case ErrNo::PathNotFound:
        return QStringLiteral("Path not found");
    case ErrNo::ObjectVariableNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    case ErrNo::InvalidPropertyValue:
        return QStringLiteral("Invalid property value");
    case ErrNo::ObjectRequired:
        return QStringLiteral("Object required");
    // The texts for 3265, 3021 and 3219 end with a full stop, unlike the others; code comparing
    // descriptions has to match it.
    case ErrNo::ItemNotFound:
        return QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.");
    case ErrNo::EitherBofOrEof:
        return QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                              "requires a current record.");
    case ErrNo::OperationNotAllowed:
        return QStringLiteral("Operation is not allowed in this context.");
    case ErrNo::WrongProtocolOrState:
        return QStringLiteral("Wrong protocol or connection state for the requested transaction or request");
    case ErrNo::AddressInUse:
        return QStringLiteral("Address in use");
    case ErrNo::GeneralFailure:
        return QStringLiteral("Unspecified error");
    // Numbers without a case of their own, such as 1000, share this text.
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

// Declared [[noreturn]], so a function with a result may end in this call without a return. Empty
// arguments get their defaults in the constructor.
void Error::raise(long number, QString source, QString description)
{
    throw Error(number, std::move(source), std::move(description));
}

} // namespace platform
