# Runs the probe on two damaged project files with very long lines: a .vbp whose first line is
# 200,000 letters and a .vbproj with a 30,000-character configuration condition. The first must
# end in a message, the second be read; neither may crash the analysis. The files are written to
# the test's private temporary folder.
set(WORK $ENV{TMPDIR}/long-lines)
string(REPEAT "A" 200000 letters)
file(WRITE ${WORK}/Letters.vbp "${letters}\r\n")
execute_process(COMMAND ${PROBE} ${WORK}/Letters.vbp OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc MATCHES "^[01]$" OR NOT out MATCHES "\"text\": \"Unrecognized project file type: [^\"]*Letters.vbp\"")
  message(FATAL_ERROR "Letters.vbp (result ${rc}):\n${out}")
endif()

string(REPEAT "x" 30000 platform)
file(WRITE ${WORK}/Long/Long.vbproj
  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
  "<Project ToolsVersion=\"4.0\" DefaultTargets=\"Build\" xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n"
  "  <PropertyGroup>\r\n"
  "    <Configuration Condition=\" '$(Configuration)' == '' \">Debug</Configuration>\r\n"
  "    <Platform Condition=\" '$(Platform)' == '' \">AnyCPU</Platform>\r\n"
  "    <OutputType>Exe</OutputType>\r\n"
  "    <RootNamespace>Long</RootNamespace>\r\n"
  "    <AssemblyName>Long</AssemblyName>\r\n"
  "  </PropertyGroup>\r\n"
  "  <PropertyGroup Condition=\" '$(Configuration)|$(Platform)' == 'Debug|${platform}' \">\r\n"
  "    <OutputPath>bin\\Debug\\</OutputPath>\r\n"
  "  </PropertyGroup>\r\n"
  "  <ItemGroup>\r\n"
  "    <Compile Include=\"Module1.vb\" />\r\n"
  "  </ItemGroup>\r\n"
  "</Project>\r\n")
file(WRITE ${WORK}/Long/Module1.vb "Module Module1\r\n    Sub Main()\r\n    End Sub\r\nEnd Module\r\n")
execute_process(COMMAND ${PROBE} ${WORK}/Long/Long.vbproj OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"projects\": 1,.*\"name\": \"Main\"")
  message(FATAL_ERROR "Long.vbproj (result ${rc}):\n${out}")
endif()
