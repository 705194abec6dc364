# Praise voice after a finished step: "Fantastic!"
render() {
  praise "$1" "Fantastic!"
}
