#pragma once
// The base of every configuration table: records read from tab-separated text (ConfigTextReader.h) and kept in
// file order, hash indexes over chosen record fields, and lookups of one record or of every record with a key.
// Records are shared objects: the indexes and every lookup hand out the table's own records, never copies, so a
// caller that keeps one keeps it alive even after the table is replaced.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/config/ConfigErrors.h"
#include "foundation/config/ConfigRecordLayout.h"
#include "foundation/config/ConfigTextReader.h"

namespace VorFramework {

// What the loader (ConfigLoader.h) drives every table through.
class IConfigDataTable {
public:
    virtual ~IConfigDataTable() = default;
    virtual std::string GetName() const = 0;
    virtual void BeginLoadAppend() = 0;
    virtual void EndLoadAppend() = 0;
    virtual void LoadFromString(std::string_view content) = 0;
    // The text of a text resource; nullopt stands for an absent resource.
    virtual void LoadFromAsset(const std::optional<std::string>& asset) = 0;
    virtual void LoadFromAssetPath(std::string_view assetPath) = 0;
    virtual void Clear() = 0;
};

// The class name of a type without its namespaces ("ConfigZombie").
std::string SimpleTypeName(const std::type_info& type);
// The text resource of a table path: the downloaded bundle's entry named by the last path segment when the bundle
// has one, else the built-in resource; nullopt when there is neither.
std::optional<std::string> FindTableText(std::string_view assetPath);

template <class T>
class VorConfigDataTable : public IConfigDataTable {
public:
    using Record = T;
    using RecordPtr = std::shared_ptr<T>;
    using RecordList = std::vector<RecordPtr>;

    class IndexFieldBase {
    public:
        virtual ~IndexFieldBase() = default;
    };
    // One index: key -> one record, or the list of every record sharing the key (in table order).
    template <class K>
    class IndexField : public IndexFieldBase {
    public:
        struct Entry {
            RecordPtr one;
            std::shared_ptr<RecordList> many;
        };
        std::unordered_map<K, Entry> entries;
    };

    // The name is the concrete table's class name.
    VorConfigDataTable() = default;
    // Every game table names itself; the name appears only in the loader's error line.
    explicit VorConfigDataTable(std::string name) : name_(std::move(name)) {}

    std::string GetName() const override { return name_.empty() ? SimpleTypeName(typeid(*this)) : name_; }

    void BeginLoadAppend() override { isAppendLoading_ = true; }

    void EndLoadAppend() override {
        if (!isAppendLoading_) return;
        isLoaded_ = true;
        OnDataLoaded(); // an error here leaves append mode on, as the loader expects
        isAppendLoading_ = false;
    }

    void LoadFromString(std::string_view content) override {
        if (content.empty()) throw ArgumentException("Content is null or empty");
        if (!isAppendLoading_ && isLoaded_) Clear();
        // Blocks hold the records of one text; each record shares its block's ownership.
        detail::ReadRecords<T>(content, source_, records_);
        if (!isAppendLoading_) {
            isLoaded_ = true;
            OnDataLoaded();
        }
    }

    void LoadFromAsset(const std::optional<std::string>& asset) override {
        if (!asset) throw ArgumentNullException(source_.empty() ? std::string("Asset data is invalid")
                                                                : "Asset data is invalid: " + source_);
        LoadFromString(*asset);
    }

    void LoadFromAssetPath(std::string_view assetPath) override {
        if (assetPath.empty()) throw ArgumentException("Asset path is null or empty");
        SourceScope scope(source_, assetPath);
        LoadFromAsset(FindTableText(assetPath));
    }

    void Clear() override {
        records_.clear();
        isLoaded_ = false;
    }

    // The records in table order (for an appended load: file after file).
    const RecordList& records() const { return records_; }
    RecordList& records() { return records_; }
    void SetRecords(RecordList records) { records_ = std::move(records); }
    bool isLoaded() const { return isLoaded_; }
    bool isAppendLoading() const { return isAppendLoading_; }
    bool isEmpty() const { return records_.empty(); }
    std::size_t count() const { return records_.size(); }
    typename RecordList::const_iterator begin() const { return records_.begin(); }
    typename RecordList::const_iterator end() const { return records_.end(); }

    // Builds (or rebuilds) the index named after a record field; K is the field's declared type.
    // A table without records keeps whatever index of that name an earlier load built.
    template <class K>
    void RebuildIndexField(std::string_view fieldName) {
        if (records_.empty()) return;
        const FieldInfo<T>* field = LayoutOf<T>().Find(fieldName);
        if (!field) throw ConfigException("Field [" + std::string(fieldName) + "] not found");
        if (field->kind != CellKindOf<K>::value)
            throw ConfigException("Field [" + std::string(fieldName) + "] is a " +
                                  std::string(CellKindName(field->kind)) + ", not a " +
                                  std::string(CellKindName(CellKindOf<K>::value)) + " index key");
        K T::*member = std::get<K T::*>(field->member);
        auto index = std::make_unique<IndexField<K>>();
        index->entries.reserve(records_.size());
        for (const RecordPtr& record : records_) {
            auto [it, added] = index->entries.try_emplace((*record).*member);
            typename IndexField<K>::Entry& entry = it->second;
            if (added) entry.one = record;
            else if (entry.many) entry.many->push_back(record);
            else {
                entry.many = std::make_shared<RecordList>(RecordList{std::move(entry.one), record});
                entry.one = nullptr;
            }
        }
        indices_[std::string(fieldName)] = std::move(index);
    }

    bool IsFieldIndexed(std::string_view fieldName) const { return indices_.count(std::string(fieldName)) != 0; }

    // One record by key: the earliest of a repeated key; nullptr when the key is absent, or when the table holds
    // no rows and so no index (a table that never loaded answers nothing).
    template <class K>
    RecordPtr FindRecordByIndex(std::string_view indexName, const K& value) const {
        auto it = indices_.find(std::string(indexName));
        if (it == indices_.end() && records_.empty()) return nullptr;
        if (it == indices_.end())
            throw InvalidOperationException(indexName.empty() ? std::string("Index not found 1.")
                                                              : "Index not found 1: " + std::string(indexName));
        auto* index = dynamic_cast<const IndexField<K>*>(it->second.get());
        if (!index) throw InvalidOperationException("Index type and search key mismatch");
        return FindRecordByIndex(index, value);
    }

    // Every record with the key: the index's own list for a repeated key (the same object on every call), a new
    // one-element list for a single record, nullptr when the key is absent or the table holds no rows.
    template <class K>
    std::shared_ptr<RecordList> FindRecordsByIndex(std::string_view indexName, const K& value) const {
        auto it = indices_.find(std::string(indexName));
        if (it == indices_.end() && records_.empty()) return nullptr;
        if (it == indices_.end())
            throw InvalidOperationException(indexName.empty() ? std::string("Index not found 2.")
                                                              : "Index not found 2" + std::string(indexName));
        auto* index = dynamic_cast<const IndexField<K>*>(it->second.get());
        if (!index) throw InvalidOperationException("Index type mismatch");
        return FindRecordsByIndex(index, value);
    }

    template <class K>
    static RecordPtr FindRecordByIndex(const IndexField<K>* index, const K& value) {
        auto it = index->entries.find(value);
        if (it == index->entries.end()) return nullptr;
        return it->second.many ? it->second.many->front() : it->second.one;
    }

    template <class K>
    static std::shared_ptr<RecordList> FindRecordsByIndex(const IndexField<K>* index, const K& value) {
        auto it = index->entries.find(value);
        if (it == index->entries.end()) return nullptr;
        if (it->second.many) return it->second.many;
        return std::make_shared<RecordList>(RecordList{it->second.one});
    }

protected:
    // Runs once after each completed load; tables build their indexes and derived fields here.
    virtual void OnDataLoaded() {}

private:
    // Names the resource being read in parse errors, for the duration of one LoadFromAssetPath.
    class SourceScope {
    public:
        SourceScope(std::string& slot, std::string_view path) : slot_(slot), saved_(std::move(slot)) {
            slot_ = std::string(path);
        }
        ~SourceScope() { slot_ = std::move(saved_); }
        SourceScope(const SourceScope&) = delete;
        SourceScope& operator=(const SourceScope&) = delete;

    private:
        std::string& slot_;
        std::string saved_;
    };

    std::string name_;
    RecordList records_;
    std::unordered_map<std::string, std::unique_ptr<IndexFieldBase>> indices_;
    bool isLoaded_ = false;
    bool isAppendLoading_ = false;
    std::string source_;
};

} // namespace VorFramework
