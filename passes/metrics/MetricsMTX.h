#pragma once
// Turns a finished analysis into a metrics database and hands databases to the viewer.
//
// Counting runs in every analysis, at fixed points the driver calls: CountModuleVariables after
// phase 1, AdjustDeclarativeStatements right after phase 2, FinishAnalysisMetrics after the fan-in
// and fan-out values are final. Saving runs on the user's command: the expensive values are prepared once per
// analysis, then every save declares the five item classes (project, files, classes, procedures, variables)
// and writes one series per metric through one MetricSave.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "passes/metrics/DesignFactors.h"
#include "passes/metrics/MetricSave.h"

namespace codrovan {
class CStats;
}

namespace codrovan::MetricsMTX {

// The five naming metrics of the analysis.
struct NamingValues {
    double LEN = 0, LENV = 0, LENC = 0, LENP = 0, UNIQ = 0;
};

// What saving takes from its surroundings, a part of the analysis context: the analysis assembly
// wires the naming metrics into each context it makes, tests replace parts.
struct Services {
    // The naming metrics of the analysis (they need the conditional compilation of the
    // analysis); required for a save.
    std::function<NamingValues()> NamingMetrics;
    // The viewer program; empty: "tallyscope" beside the running program.
    std::u16string TallyscopeProgram;
    // What the database writer takes (settings, clock, texts, folder).
    MetricSave::Services Writer;
};
// Those of the current analysis context.
Services& CurrentServices();

// The values of the current analysis that saving computes once: a part of the analysis context,
// so a new analysis starts with nothing counted or prepared.
struct State {
    bool Prepared = false;
    bool CallTreeMetricsDone = false;
    bool MetricsPrepared = false;
    double CodeDate = 0;
    double ConstantReuse = 0;
    DesignFactors Factors;
    // A counting step already ran in this analysis: running it again would add twice.
    bool KindsCounted = false;
    bool AnalysisMetricsDone = false;  // FinishAnalysisMetrics ran
    bool DeclarativeAdjusted = false;
    // How many times the preparation ran (tests: two saves prepare once).
    int32_t PrepareRuns = 0;
};
State& CurrentState();

// --- Counting in every analysis ---
void CountModuleVariables();
void AdjustDeclarativeStatements();
void FinishAnalysisMetrics();
void CountModuleKinds();
// PROCS, STMT, STMTd, STMTc of the files, the class and module sums and StatementTotals.
void SumMetrics();

// --- Saving ---
void PrepareMetrics();
// Writes a database: databaseFile empty picks a free name in folder (empty: the configured
// folder) and returns it through databaseFile. True when the database was written.
bool SaveMetrics(std::u16string& databaseFile, std::u16string_view folder, bool silent, bool temporary);
// Asks for a name and saves a database or, through the viewer, an XML file.
bool SaveMetricsAs();
void ConfigureSaveFolder();
std::u16string TallyscopePath();
bool StartTallyscope(bool noFocus);
bool ConvertToXML(std::u16string_view mtxFilename, std::u16string_view xmlFilename, bool silent);

// The steps of a save, in their order; a writer with an open database.
void DeclareClasses(MetricSave& writer);
void SaveDazavazSeries(MetricSave& writer);
void SaveFileSeries(MetricSave& writer);
void SaveClassSeries(MetricSave& writer);
void SaveProcedureSeries(MetricSave& writer);
void SaveVariableSeries(MetricSave& writer);

// The series of a class (0 project, 1 files, 2 classes, 3 procedures, 4 variables) as a save
// writes them: the metric identifiers under their conditions, the item numbers (0 for the
// project) and one column of values per identifier.
struct SeriesTable {
    std::vector<int32_t> ids;
    std::vector<int32_t> items;
    std::vector<std::vector<double>> columns;
};
SeriesTable CollectSeries(int32_t classNr);

double CalcReuseBenefit();
double CalcConstantReuse();
// The title and the name texts of a database of the current analysis.
void DatabaseTexts(std::u16string& title, std::u16string& name);
// The newest date of the analysed code as a date serial, never before 1 January 1980.
double GetLatestFileDate();

}  // namespace codrovan::MetricsMTX
