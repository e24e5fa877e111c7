/*
 * Declares nine page classes for stock documents. Each is a Qt widget, marked Q_OBJECT for moc,
 * that adds nothing to StockDocumentPage but its constructor. The constructor passes
 * documentPageKind of its own class name, as a string, to the shared base. All behaviour therefore
 * lives in the base and in the kind it is given; the classes differ only in that key string.
 */
#pragma once

#include "stock/documents/StockDocumentPage.h"

namespace vadu::stock {

// The document pages: each is the document page shape with its kind's description.

// 采购入库
class TSp_CGRKfrm : public StockDocumentPage {
    Q_OBJECT
public:
    // The key string is the class's own name spelled out. Adding a page means one more class of
    // this same shape with its own string.
    explicit TSp_CGRKfrm(QWidget* parent = nullptr)
        : StockDocumentPage(documentPageKind(QStringLiteral("TSp_CGRKfrm")), parent) {}
};

// 采购退货 (tab and menu: 退货出库)
class TSp_CGTHfrm : public StockDocumentPage {
    Q_OBJECT
public:
    explicit TSp_CGTHfrm(QWidget* parent = nullptr)
        : StockDocumentPage(documentPageKind(QStringLiteral("TSp_CGTHfrm")), parent) {}
};

// 领料出库
class TSp_LLCKfrm : public StockDocumentPage {
    Q_OBJECT
public:
    explicit TSp_LLCKfrm(QWidget* parent = nullptr)
        : StockDocumentPage(documentPageKind(QStringLiteral("TSp_LLCKfrm")), parent) {}
};

// 退料入库
class TSp_TLRKfrm : public StockDocumentPage {
    Q_OBJECT
public:
    explicit TSp_TLRKfrm(QWidget* parent = nullptr)
        : StockDocumentPage(documentPageKind(QStringLiteral("TSp_TLRKfrm")), parent) {}
};

// 盘亏出库
class TSp_PKCKfrm : public StockDocumentPage {
    Q_OBJECT
public:
    explicit TSp_PKCKfrm(QWidget* parent = nullptr)
        : StockDocumentPage(documentPageKind(QStringLiteral("TSp_PKCKfrm")), parent) {}
};

// 盘盈入库
class TSp_PYRKfrm : public StockDocumentPage {
    Q_OBJECT
public:
    explicit TSp_PYRKfrm(QWidget* parent = nullptr)
        : StockDocumentPage(documentPageKind(QStringLiteral("TSp_PYRKfrm")), parent) {}
};

// 仓库调拨
class TSp_CKDBfrm : public StockDocumentPage {
    Q_OBJECT
public:
    explicit TSp_CKDBfrm(QWidget* parent = nullptr)
        : StockDocumentPage(documentPageKind(QStringLiteral("TSp_CKDBfrm")), parent) {}
};

// 供应商价格
class TSp_SupPricefrm : public StockDocumentPage {
    Q_OBJECT
public:
    explicit TSp_SupPricefrm(QWidget* parent = nullptr)
        : StockDocumentPage(documentPageKind(QStringLiteral("TSp_SupPricefrm")), parent) {}
};

// 采购订单
class TSp_PurchaseOrderfrm : public StockDocumentPage {
    Q_OBJECT
public:
    explicit TSp_PurchaseOrderfrm(QWidget* parent = nullptr)
        : StockDocumentPage(documentPageKind(QStringLiteral("TSp_PurchaseOrderfrm")), parent) {}
};

} // namespace vadu::stock
