#pragma once

// Keyed pictures for tree and list views, as an image list holds them, and the errors that
// keyed collections of the common controls raise.

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

namespace forms {

namespace CollectionErr {
constexpr long IndexOutOfBounds = 35600;  // "Índice fuera de los límites"
constexpr long ElementNotFound = 35601;   // "No se encontró el elemento"
constexpr long KeyNotUnique = 35602;      // "La clave no es única en la colección"
}  // namespace CollectionErr

[[noreturn]] void RaiseCollectionError(long number);

// Pictures by key, each kept at a small (16 px) and a large (32 px) size. Keys compare
// exactly; an image list outlives the views that draw from it.
class ImageList {
public:
    // A repeated key raises KeyNotUnique.
    void Add(const QString& key, const QIcon& picture);
    // Adds our own drawing of each named standard picture (see StandardPicture).
    void AddStandard(const QStringList& keys);
    bool Exists(const QString& key) const { return pictures_.contains(key); }
    // Raises ElementNotFound for a key the list does not hold.
    QIcon Picture(const QString& key) const;
    QStringList Keys() const { return order_; }  // in the order added
    int Count() const { return int(order_.size()); }
    void Clear();

private:
    QHash<QString, QIcon> pictures_;
    QStringList order_;
};

// Our own pictures for menu trees and lists: "Carpeta" (a menu item), "CarpetaOk" (a granted
// one), "Cuenta" (an account), "Funcion" and "FuncionOk", "User" and "UserOk" (a member).
// The "Ok" forms carry a green tick. An unknown name gives a null icon.
QIcon StandardPicture(const QString& name);
QStringList StandardPictureNames();

}  // namespace forms
