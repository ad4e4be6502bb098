#include "shell/basGeneral.h"

#include "platform/vb/ErrObject.h"
#include "platform/vb/Random.h"
#include "platform/vb/Runtime.h"
#include "platform/vb/Variant.h"

namespace basGeneral {

QString LlaveEncripta;
double SemillaEncripta = -1.0;

int ScrambleOffset(const QString& strLlave)
{
    // A seed that is not negative would not reset the generator, and the offset would
    // then depend on what ran before: no stored password could be read back.
    if (!(SemillaEncripta < 0.0))
        vb::Raise(vb::ErrNumber::InvalidArgument, QString(),
                  QStringLiteral("La semilla de la encriptación debe ser negativa"));
    vb::Rnd(static_cast<float>(SemillaEncripta));
    vb::Randomize(vb::Val(strLlave));
    // Single times an integer is a single in the runtime; the product is rounded to single
    // precision before the half-to-even rounding, which decides a few keys (185.5 vs 185.49...).
    const float product = vb::Rnd() * 255.0f;
    return static_cast<int>(vb::Round(static_cast<double>(product)));
}

QString FG_Encripta(const QString& strPassword)
{
    try {
        const QString llave = vb::CStr(vb::Variant(vb::Rnd()));
        const int offset = ScrambleOffset(llave);
        QString result;
        result.reserve(strPassword.size() * 4);
        for (QChar c : strPassword) {
            const int code = vb::ToAnsiCode(c);
            if (code < 0)
                vb::Raise(vb::ErrNumber::InvalidArgument, QString(),
                          QStringLiteral("La contraseña contiene un carácter que no se puede guardar"));
            int s = code + offset;
            if (s > 255)
                s -= 255;
            // 255 + offset wraps onto the offset itself, the slot of code 0, and would come
            // back as code 0; 0 is never written otherwise once the offset is above 0.
            if (code == 255 && offset > 0)
                s = 0;
            result += QString::number(s);
            result += QLatin1Char('.');
        }
        LlaveEncripta = llave;
        return result;
    }
    VB_RERAISE(QStringLiteral("basGeneral.FG_Encripta"))
}

QString FG_Descencripta(const QString& strEncriptado, const QString& strLlave)
{
    try {
        const int offset = ScrambleOffset(strLlave);
        QString result;
        qsizetype from = 0;
        for (qsizetype dot = strEncriptado.indexOf(QLatin1Char('.')); dot >= 0;
             dot = strEncriptado.indexOf(QLatin1Char('.'), from)) {
            const double v = vb::Val(QStringView(strEncriptado).mid(from, dot - from).toString());
            from = dot + 1;
            if (v == 0.0 && offset > 0) {
                result += vb::Chr(255);  // see FG_Encripta
                continue;
            }
            double d = v - offset;
            if (d < 0)
                d += 255;
            if (!(d > -0.5 && d < 255.5))
                vb::RaiseRuntime(vb::ErrNumber::InvalidArgument);
            result += vb::Chr(static_cast<int>(vb::Round(d)));
        }
        return result;
    }
    VB_RERAISE(QStringLiteral("basGeneral.FG_Descencripta"))
}

}  // namespace basGeneral
