# One step of a recipe (KT5_VYX_Batch --recipe) as a streaming awk program, for speed
# comparisons: every file named is read, edited and written to the same place below outdir.
# awk -v start=TEXT -v inside=TEXT -v search=TEXT -v action=NAME -v value=TEXT
#     -v indir=FOLDER -v outdir=FOLDER -f vyx-recipe-step.awk FILE...
# Blocks end at their closing bracket (brackets in quotes and after // do not count); action is
# multiply, add, set, at_least, at_most or replace. Numbers are written with "%.15g", which
# differs in digits from the tool's, and does not matter for the time.
function number_after(line,    at, rest, first) {
  at = index(line, search)
  if (at == 0) return 0
  rest = substr(line, at + length(search))
  first = match(rest, /[0-9.]/)
  if (first == 0) return 0
  num_begin = at + length(search) + first - 1
  match(substr(line, num_begin), /^[0-9]*\.?[0-9]*([eE][-+]?[0-9]+)?/)
  num_end = num_begin + RLENGTH
  num_text = substr(line, num_begin, RLENGTH)
  if (num_text !~ /[0-9]/) return 0
  num_value = num_text + 0
  if (action != "multiply" && num_begin > at + length(search) && substr(line, num_begin - 1, 1) == "-") {
    num_begin--
    num_value = -num_value
  }
  return 1
}
function with_number(line, text) {
  return substr(line, 1, num_begin - 1) text substr(line, num_end)
}
function replace_all(line,    out, at) {
  out = ""
  while ((at = index(line, search)) > 0) {
    out = out substr(line, 1, at - 1) value
    line = substr(line, at + length(search))
  }
  return out line
}
function edit(line) {
  if (index(line, search) == 0) return line
  if (action == "replace") return replace_all(line)
  if (!number_after(line)) return line
  if (action == "multiply") return with_number(line, sprintf("%.15g", num_value * value))
  if (action == "add") return with_number(line, sprintf("%.15g", num_value + value))
  if (action == "set") return with_number(line, value)
  if (action == "at_least" && num_value < value + 0) return with_number(line, value)
  if (action == "at_most" && num_value > value + 0) return with_number(line, value)
  return line
}
# Opening minus closing brackets outside quotes and comments.
function depth_change(line,    bare, opened, closed) {
  bare = line
  gsub(/'[^']*'|"[^"]*"/, "", bare)
  sub(/\/\/.*/, "", bare)
  opened = gsub(/[([{]/, "", bare)
  closed = gsub(/[)\]}]/, "", bare)
  if (opened > 0) has_opened = 1
  return opened - closed
}
function flush_block(    i) {
  for (i = 1; i <= held; i++) print (qualifies ? edit(line[i]) : line[i]) > out
  held = 0
}
BEGIN { RS = "\r\n"; ORS = "\r\n" }
FNR == 1 {
  if (out != "") { flush_block(); close(out) }
  out = outdir substr(FILENAME, length(indir) + 1)
  state = 0
}
{
  if (state == 0 && index($0, start) > 0) { state = 1; depth = 0; has_opened = 0; qualifies = (inside == "") }
  if (state == 0) { print > out; next }
  line[++held] = $0
  if (inside != "" && index($0, inside) > 0) qualifies = 1
  depth += depth_change($0)
  if (has_opened && depth <= 0) { flush_block(); state = 0 }
}
END { flush_block(); if (out != "") close(out) }
