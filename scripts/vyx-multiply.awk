# The job of KT5_VYX_Batch --multiply as a streaming awk program, for speed comparisons:
# awk -v start=TEXT -v inside=TEXT -v end=TEXT -v search=TEXT -v factor=NUMBER -f vyx-multiply.awk
# Its number output differs in digits ("%.15g"), which does not matter for the time.
function multiply(line,    at, head, rest, first, number) {
  at = index(line, search)
  head = substr(line, 1, at + length(search) - 1)
  rest = substr(line, at + length(search))
  first = match(rest, /[0-9.]/)
  if (first == 0) return head "0" rest
  head = head substr(rest, 1, first - 1)
  rest = substr(rest, first)
  match(rest, /^[0-9]*\.?[0-9]*([eE][-+]?[0-9]+)?/)
  number = substr(rest, 1, RLENGTH)
  return head sprintf("%.15g", number * factor) substr(rest, RLENGTH + 1)
}
BEGIN { RS = "\r\n"; ORS = "\r\n"; state = 0; held = 0 }
{
  if (state == 0 && index($0, start) > 0) state = 1
  if (state == 1 && (inside == "" || index($0, inside) > 0)) state = 2
  if (state == 0) { print; next }
  line[++held] = $0
  if (state == 2 && held > 1 && index($0, end) > 0) {
    for (i = 1; i <= held; i++) print (index(line[i], search) > 0 ? multiply(line[i]) : line[i])
    held = 0
    state = 0
  }
}
END { for (i = 1; i <= held; i++) print line[i] }
