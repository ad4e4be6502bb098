#pragma once

#include <QString>
#include <exception>
#include <string>

namespace vb {

// Error numbers of the runtime and of the data provider that the program meets.
namespace ErrNumber {
constexpr long Validation = 1;       // the program's own validation error
constexpr long InvalidArgument = 5;  // invalid procedure call or argument
constexpr long Overflow = 6;
constexpr long TypeMismatch = 13;
constexpr long ObjectNotSet = 91;  // object variable not set
constexpr long InvalidUseOfNull = 94;
constexpr long GeneralFailure = -2147467259;        // &H80004005
constexpr long Timeout = -2147217871;               // &H80040E31
constexpr long NoCurrentRecord = -2146825267;       // &H800A0BCD, BOF or EOF
constexpr long ItemNotFound = -2146825023;          // &H800A0CC1, no field of that name
constexpr long OperationNotAllowed = -2146824584;   // &H800A0E78, object closed or busy
constexpr long ConcurrencyViolation = -2147217864;  // &H80040E38, row changed or gone
constexpr long SyntaxError = -2147217900;           // &H80040E14, statement refused by the server
}  // namespace ErrNumber

// The error object that travels as an exception: number, source, description, help context.
class ErrObject : public std::exception {
public:
    long Number = 0;
    QString Source;
    QString Description;
    long HelpContext = 0;

    ErrObject() = default;
    ErrObject(long number, QString source, QString description, long helpContext = 0);

    const char* what() const noexcept override;

    // Re-raise rule of the program: number 1 keeps its source, any other number gets
    // " | " + origin appended, so a deep error's source reads as a trail.
    ErrObject withOrigin(const QString& origin) const;
    // The same error with its source replaced (the data access layer's rule).
    ErrObject withSource(const QString& source) const;

private:
    mutable std::string what_;
};

[[noreturn]] void Raise(long number, const QString& source, const QString& description, long helpContext = 0);

// The runtime's own description of an error number, as a Spanish installation gave it
// ("Desbordamiento", ...); the few that name an element (340, 383) take it in `element`.
QString RuntimeDescription(long number, const QString& element = QString());
[[noreturn]] void RaiseRuntime(long number, const QString& source = QString());

}  // namespace vb

// Traps an error and re-raises it with the origin appended to its trail.
// Standard exceptions become general failures so nothing else escapes.
#define VB_RERAISE(origin)                                                                                   \
    catch (const ::vb::ErrObject& e_)                                                                        \
    {                                                                                                        \
        throw e_.withOrigin(origin);                                                                         \
    }                                                                                                        \
    catch (const std::exception& e_)                                                                         \
    {                                                                                                        \
        throw ::vb::ErrObject(::vb::ErrNumber::GeneralFailure, QString(), QString::fromLocal8Bit(e_.what())) \
            .withOrigin(origin);                                                                             \
    }
