/*
 * Builds the recordsets for account statements from short literal tables. Movimientos flattens
 * clients and their movements into rows, and SaldosIniciales makes the separate table of opening
 * balances; both hand their rows to Tabla, which fills columns by position.
 */
#pragma once

// Statement data for layouts 11 and 12: one row per movement, the client's columns repeated on
// each, every value text as the layouts bind it unformatted.

#include "tests/reports/LayoutsFixture.h"

namespace reportstest {

// A nullptr text is stored as Null, whereas "" stays a text. Trailing members left out of an
// initializer are nullptr too.
struct Cliente {
    int numero;
    const char* saldoAnt;  // FldSaldoAnt
    const char* vdoAnt;    // CLISALDOVDOANT (code 11)
    const char* detalle;   // FldDetalleVencido (code 11)
    const char* saldo;     // FldSaldo (code 11)
    const char* saldoVdo;  // FLDSALDOVDO (code 11)
};

struct Movimiento {
    const char* debe;
    const char* haber;
    const char* vto;
    const char* vencido;
};

// A client with no movements yields no row at all, so its balances don't appear either.
inline ado::Recordset Movimientos(const std::vector<std::pair<Cliente, std::vector<Movimiento>>>& clientes)
{
    std::vector<std::vector<vb::Variant>> filas;
    // Runs on across clients and is never reset. The day is 1 + dia % 28, which stays valid in
    // January: the first movement falls on 02/01/2024, the 27th on the 28th, and the 28th wraps to
    // the 1st.
    int dia = 0;
    for (const auto& [c, movs] : clientes) {
        for (const Movimiento& m : movs) {
            ++dia;
            auto texto = [](const char* s) { return s ? vb::Variant(s) : vb::Variant::Null(); };
            // The values must follow the column list below, not the order of Cliente: detalle goes
            // before saldoAnt.
            filas.push_back(
                {vb::Variant(c.numero), vb::Variant(QStringLiteral("Cliente %1").arg(c.numero)),
                 texto(c.detalle), texto(c.saldoAnt), texto(c.vdoAnt),
                 vb::Variant(QStringLiteral("%1/01/2024").arg(1 + dia % 28, 2, 10, QLatin1Char('0'))),
                 texto(m.debe), texto(m.haber), texto(m.vto), texto(m.vencido), texto(c.saldo),
                 texto(c.saldoVdo)});
        }
    }
    return Tabla({{"CLICLIENTE", ado::adInteger},
                  {"Nombre", ado::adVarChar},
                  {"DetalleVencido", ado::adVarChar},
                  {"SaldoAnt", ado::adVarChar},
                  {"SaldoVdoAnt", ado::adVarChar},
                  {"MOFECHA", ado::adVarChar},
                  {"MODEBE", ado::adVarChar},
                  {"MOHABER", ado::adVarChar},
                  {"MOVTO", ado::adVarChar},
                  {"MOVENCIDO", ado::adVarChar},
                  {"Saldo", ado::adVarChar},
                  {"SaldoVdo", ado::adVarChar}},
                 filas);
}

// rsDatos of code 12: each client's opening balance.
inline ado::Recordset SaldosIniciales(const std::vector<std::pair<int, double>>& saldos)
{
    std::vector<std::vector<vb::Variant>> filas;
    // Converted to Currency to match the adCurrency column; the rows keep the order given,
    // repeated clients included.
    for (const auto& [cliente, saldo] : saldos)
        filas.push_back({vb::Variant(cliente), vb::Variant(vb::Currency::fromDouble(saldo))});
    return Tabla({{"CliCliente", ado::adInteger}, {"saldo", ado::adCurrency}}, filas);
}

}  // namespace reportstest
