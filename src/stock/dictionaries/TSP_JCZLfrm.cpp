/*
 * Builds the goods dictionary page. The constructor gives each dictionary its own data set and
 * hands it to setUpTab. setUpTab sets the SQL, update key, labels and grid, then hooks insert
 * defaults, pre-post and pre-delete handlers to the shared rules. On post a row is checked and its
 * key rewritten to its stored form; on delete its code is checked against items.
 */
#include "stock/dictionaries/TSP_JCZLfrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridDecorations.h"
#include "stock/dictionaries/GoodsDictionaryRules.h"

namespace vadu::stock {

using framework::DataSet;

TSP_JCZLfrm::TSP_JCZLfrm(QWidget* parent)
    : framework::SetupGridPage(QStringLiteral("项目字典"), parent),
      qryUnit(new DataSet(this, QStringLiteral("qryUnit"))),
      qryZsReason(new DataSet(this, QStringLiteral("qryZsReason"))),
      qryTdReason(new DataSet(this, QStringLiteral("qryTdReason"))),
      qrySupType(new DataSet(this, QStringLiteral("qrySupType"))),
      qryHolidays(new DataSet(this, QStringLiteral("qryHolidays"))) {
    // MainData, inherited from the base page, holds the item types. The two numbers are the key
    // and name edit lengths; the last value is the reason type, empty here.
    setUpTab(MainData, itemTypeDictionary(),
             {QStringLiteral("项目类型"),
              QStringLiteral("SELECT ItemTypeCode, ItemTypeName, isStop, OrderID FROM Sp_ItemType "
                             "ORDER BY OrderID NULLS FIRST"),
              QStringLiteral("项目类型编码"),
              QStringLiteral("项目类型名称"),
              2,
              30,
              {}});
    setUpTab(qryUnit, unitDictionary(),
             {QStringLiteral("项目单位"),
              QStringLiteral("SELECT UnitCode, UnitName, isStop, OrderID FROM Sp_Unit "
                             "ORDER BY OrderID NULLS FIRST"),
              QStringLiteral("单位编码"),
              QStringLiteral("单位名称"),
              2,
              30,
              {}});
    // The reason tabs read one table filtered by ReasonType, '1' here and '2' below. New rows get
    // the same type, so they show up on their own tab.
    setUpTab(qryZsReason, giftReasonDictionary(),
             {QStringLiteral("赠送原因"),
              QStringLiteral("SELECT ReasonCode, ReasonName, isStop, OrderID, ReasonType "
                             "FROM Sp_Reason WHERE ReasonType = '1' ORDER BY OrderID NULLS FIRST"),
              QStringLiteral("赠送原因编码"), QStringLiteral("赠送原因"), 2, 30,
              QStringLiteral("1")});
    setUpTab(qryTdReason, cancelReasonDictionary(),
             {QStringLiteral("退单原因"),
              QStringLiteral("SELECT ReasonCode, ReasonName, isStop, OrderID, ReasonType "
                             "FROM Sp_Reason WHERE ReasonType = '2' ORDER BY OrderID NULLS FIRST"),
              QStringLiteral("退单原因编码"), QStringLiteral("退单原因"), 2, 30,
              QStringLiteral("2")});
    setUpTab(qrySupType, supplierTypeDictionary(),
             {QStringLiteral("供应商类别"),
              QStringLiteral("SELECT supTypeCode, supTypeName, isStop, OrderID FROM Sp_supType "
                             "ORDER BY OrderID NULLS FIRST"),
              QStringLiteral("供应商类别编码"),
              QStringLiteral("供应商类别名称"),
              2,
              20,
              {}});
    // Holidays have no OrderID and a key length of 0, because column 0 gets a date editor instead
    // of a length limit.
    setUpTab(qryHolidays, holidayDictionary(),
             {QStringLiteral("节假日"),
              QStringLiteral("SELECT HolidaysDate, HolidaysName, isStop FROM Sp_Holidays "
                             "ORDER BY HolidaysDate"),
              QStringLiteral("日期"),
              QStringLiteral("节假日名称"),
              0,
              30,
              {}});
}

void TSP_JCZLfrm::setUpTab(DataSet* ds, const GoodsDictionary& dictionary, const Tab& tab) {
    ds->setSql(tab.sql);
    // The update key is the key column alone, so reason codes must be unique across both reason
    // types.
    ds->setUpdateTable(dictionary.table, {dictionary.keyField});
    ds->setReportName(tab.title);
    ds->setDisplayLabels({{dictionary.keyField, tab.keyLabel},
                          {dictionary.nameField, tab.nameLabel},
                          {QStringLiteral("isStop"), QStringLiteral("是否停用")},
                          {QStringLiteral("OrderID"), QStringLiteral("排序")}});
    ds->field(QStringLiteral("isStop")).setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    if (!tab.reasonType.isEmpty())
        ds->field(QStringLiteral("ReasonType")).setVisible(false);
    if (dictionary.dateKey)
        ds->field(dictionary.keyField).setDateFormat(QStringLiteral("yyyy-MM-dd"));

    // Copied out of `tab` and captured by value, because `tab` refers to a temporary from the
    // constructor that is gone when the handlers run. `dictionary` is captured by reference
    // because it names a static descriptor.
    const QString reasonType = tab.reasonType;
    const bool ordered = !dictionary.dateKey;
    // New rows start not stopped with OrderID 10. Holidays skip OrderID because their query
    // selects no such column.
    ds->on(DataSet::Event::AfterInsert, [reasonType, ordered](DataSet& d) {
        if (!reasonType.isEmpty())
            d.setValue(QStringLiteral("ReasonType"), reasonType);
        d.setValue(QStringLiteral("isStop"), QStringLiteral("n"));
        if (ordered)
            d.setValue(QStringLiteral("OrderID"), 10);
    });
    ds->on(DataSet::Event::BeforePost,
           [this, &dictionary](DataSet& d) { beforePost(d, dictionary); });
    // Checks the key as read from the database, so a row whose code was edited but not yet posted
    // is judged by the code items may still name.
    ds->on(DataSet::Event::BeforeDelete, [this, &dictionary](DataSet& d) {
        if (const framework::Check refused =
                checkDictionaryDelete(dictionary, d.originalValue(dictionary.keyField)))
            refuse(*refused);
    });
    // Builds the same input as beforePost; the insert state decides whether the row's own previous
    // key is excluded.
    setDuplicateCheck(ds, [&dictionary](DataSet& d) {
        return checkDictionaryRow(
            dictionary, {d.state() == framework::DataSetState::Insert, d.value(dictionary.keyField),
                         d.originalValue(dictionary.keyField), d.text(dictionary.nameField)});
    });

    addGridTab(ds, tab.title, !dictionary.dateKey);
    if (dictionary.dateKey)
        delegate(ds)->setDateColumn(0);
    else
        delegate(ds)->setMaxLength(0, tab.keyLength);
    delegate(ds)->setMaxLength(1, tab.nameLength);
}

void TSP_JCZLfrm::beforePost(DataSet& ds, const GoodsDictionary& dictionary) {
    const DictionaryRowInput in{
        ds.state() == framework::DataSetState::Insert, ds.value(dictionary.keyField),
        ds.originalValue(dictionary.keyField), ds.text(dictionary.nameField)};
    if (const framework::Check refused = checkDictionaryRow(dictionary, in))
        refuse(*refused);
    // Codes are stored without surrounding blanks, holidays as a plain date.
    const QVariant key = dictionaryKey(dictionary, in.key);
    // Written back only when it differs: " A1 " becomes "A1", while an unchanged key leaves the
    // field untouched.
    if (key != ds.value(dictionary.keyField))
        ds.setValue(dictionary.keyField, key);
}

// After the base setup, the design and print actions are hidden on this page.
void TSP_JCZLfrm::FormShow() {
    framework::SetupGridPage::FormShow();
    setActionVisible(Design, false);
    setActionVisible(Print, false);
}

} // namespace vadu::stock
